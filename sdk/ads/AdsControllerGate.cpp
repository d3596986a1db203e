// Whether a placement may be served now: initialised, enabled, not skipped, not delayed, not removed;
// the remove-ads switch and its persistence.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdProvider.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {

// Cheap local checks come first and the adapter is asked last. Request and HandOver both rely on
// this answer, so a condition added here affects loading as well as showing.
bool AdsController::IsReady(const Placement& placement) const {
    if (!isInitialized_ || !adProvider()) return false;
    if (!IsEnabled(placement.type)) return false;
    if (Skip(placement)) return false;
    if (IsDelayed(placement)) return false;
    if (IsRemovedAds(placement)) return false;
    return adProvider()->IsReady(placement.type);
}

bool AdsController::IsReady(const std::string& placement) {
    const Placement* found = FindPlacement(placement);
    return found && IsReady(*found);
}

bool AdsController::IsEnabled(AdType adType) const { return formats_.IsEnabled(adType); }
void AdsController::EnableAd(AdType adType, bool enable) { formats_.Enable(adType, enable); }
bool AdsController::Skip(const Placement& placement) const { return isInitialized_ && formats_.Skips(placement.type); }
void AdsController::SkipAd(std::vector<AdType> types) { formats_.SetSkipped(std::move(types)); }

// Before initialisation nothing counts as delayed; IsReady has already refused by then.
bool AdsController::IsDelayed(const Placement& placement) const {
    if (!isInitialized_) return false;
    // Four plain integers matched by position: a swapped pair would still compile. They are
    // gathered on each call, so a changed delay applies from the next check.
    const AdPacing::Delays delays{rewardedDelay, interstitialDelay, interstitialAfterRewardedDelay,
                                  interstitialAfterAppOpenDelay};
    return pacing_.IsDelayed(placement.type, delays);
}

bool AdsController::IsAppOpenDelayed() const { return pacing_.IsAppOpenDelayed(appOpenAdDelay); }
void AdsController::DropDelay(AdType adType) { pacing_.DropDelay(adType); }

bool AdsController::IsRemovedAds(const Placement& placement) const {
    // Rewarded formats stay available after ads are removed.
    return removeAds_ && !IsRewardedType(placement.type);
}

void AdsController::SetRemoveAds(bool value) {
    engine::SettingsStore& prefs = engine::Prefs();
    // Stored as 1 or 0 and saved at once; Initialize reads it back and takes anything but 0 as
    // true.
    prefs.SetInt(kRemoveAdsKey, value ? 1 : 0);
    prefs.Save();
    // Only the formats that remove-ads covers are switched; a rewarded format keeps whatever
    // EnableAd last gave it.
    for (AdType type : {AdType::AppOpen, AdType::Banner, AdType::Interstitial, AdType::MRec}) EnableAd(type, !value);
    if (value) {
        // Both calls walk the whole placement list, so rewarded ads are hidden and destroyed too.
        // Before initialisation they do nothing.
        HideAll();
        DestroyAll();
    }
    RequestAll();  // still under the previous value
    engine::Log::Info("OnAdRemoveAds: {0}", engine::BoolText(value));
    removeAds_ = value;
}

}  // namespace SDK::Monetization::Ads
