/*
 * Turns the advertising settings into define symbols: the general advertising symbol goes on, the
 * chosen provider's symbol goes on and those of the other providers go off.
 */
#include <array>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {
namespace {

using Provider = AdsController::Provider;

constexpr std::array<std::pair<Provider, const char*>, 4> kProviderSwitches = {{
    {Provider::AdMob, "SDK_ADMOB"},
    {Provider::Ironsource, "SDK_IRONSOURCE"},
    {Provider::CleverAds, "SDK_CLEVERADS"},
    {Provider::ApplovinMAX, "SDK_APPLOVINMAX"},
}};

constexpr std::array<const char*, 9> kMediationNetworkSwitches = {
    "SDK_ADMOB_IRONSOURCE", "SDK_ADMOB_ADCOLONY", "SDK_ADMOB_APPLOVIN",  "SDK_ADMOB_TAPJOY",    "SDK_ADMOB_VUNGLE",
    "SDK_ADMOB_SIXTH",      "SDK_ADMOB_MYRAGET",  "SDK_ADMOB_DTEXCHANGE", "SDK_ADMOB_CHARTBOOST",
};

}  // namespace

void AdsController::ApplySDK(const nlohmann::json& adsSettings) {
    const Provider provider = ProviderSetting(adsSettings);
    SetDefineSymbols("SDK_MONETIZATION_ADS", true);
    // At most one provider ends up on: AdMob sets SDK_ADMOB and clears the other three, while None
    // matches no entry and clears all four.
    for (const auto& [value, symbol] : kProviderSwitches) SetDefineSymbols(symbol, provider == value);
    // Cleared whichever provider was chosen, AdMob included.
    for (const char* symbol : kMediationNetworkSwitches) SetDefineSymbols(symbol, false);
    engine::Log::Info("Ad provider: {0}", ProviderName(provider));
}

}  // namespace SDK::Monetization::Ads
