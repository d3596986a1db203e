// The controller's configured values from the "ads" settings section. A value of the wrong type or out
// of range keeps the default, with a warning line naming the setting.
#include "platform/engine/Log.h"
#include "platform/services/SettingsSection.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/AdsSettingsReader.h"

namespace SDK::Monetization::Ads {

void AdsController::Configure(const nlohmann::json& adsSettings) {
    if (!adsSettings.is_object()) {
        engine::Log::Warning("Setting /ads is not an object; the advertising controller keeps its defaults");
        return;
    }
    const engine::SettingsSection section(adsSettings, "/ads");
    provider = ProviderSetting(adsSettings);
    section.Read("isTest", isTest);
    section.Read("initializeOnSetConsent", initializeOnSetConsent);
    ReadAdIds(section, "applovin", applovin);
    ReadAdIds(section, "applovin_ios", applovin_ios);
    section.Read("appOpenAdDelay", appOpenAdDelay);
    section.Read("interstitialDelay", interstitialDelay);
    section.Read("rewardedDelay", rewardedDelay);
    section.Read("interstitialAfterRewardedDelay", interstitialAfterRewardedDelay);
    section.Read("interstitialAfterAppOpenDelay", interstitialAfterAppOpenDelay);
    std::vector<Placement> placements = placements_.All();
    ReadPlacements(section, "placements", placements);
    SetPlacements(std::move(placements));
    section.Read("removeAds", removeAds_);
    formats_.Read(section);
    section.ReadBetween("showWaitTimeout", showWaitTimeout, 0.001f, 86400.0f);
}

}  // namespace SDK::Monetization::Ads
