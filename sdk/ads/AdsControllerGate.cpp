// Whether a placement may be served now: initialised, enabled, not skipped, not delayed, not removed;
// the app-open window; the remove-ads switch and its persistence.
#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/ads/AdProvider.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {
namespace {

// Joins with a bare comma and gives an empty string for an empty list.
std::string JoinedNames(const std::vector<AdType>& types) {
    std::string names;
    for (AdType type : types) {
        if (!names.empty()) names += ',';
        names += AdTypeName(type);
    }
    return names;
}

}  // namespace

// A stamp of DateTime::min() means no show yet and yields infinity, so a test of the form "elapsed
// < delay" fails and nothing is held back. A stamp in the future gives a negative result, which
// counts as very recent.
double AdsController::ElapsedSeconds(DateTime since) const {
    if (since == DateTime::min()) return std::numeric_limits<double>::infinity();
    const auto now = engine::WallClock::Now().time_since_epoch().count();
    const auto then = since.time_since_epoch().count();
    using Ticks = DateTime::duration;
    Ticks::rep difference = 0;
    // A stamp set from outside may lie centuries away; the difference then goes through floating point.
    if (__builtin_sub_overflow(now, then, &difference)) {
        // Ticks(1) in seconds is the length of one tick, which scales the difference of the two
        // counts. Rounding to double does not matter at such distances.
        return std::chrono::duration<double>(Ticks(1)).count() * (static_cast<double>(now) - static_cast<double>(then));
    }
    return std::chrono::duration<double>(Ticks(difference)).count();
}

// The order decides which log line appears, because the enabled, skip and delay tests each write
// one when they refuse. The adapter is asked last, once the controller's own rules allow the
// format.
bool AdsController::IsReady(const Placement& placement) const {
    if (!isInitialized_ || !adProvider_) return false;
    if (!IsEnabled(placement.type)) return false;
    if (Skip(placement)) return false;
    if (IsDelayed(placement)) return false;
    if (IsRemovedAds(placement)) return false;
    return adProvider_->IsReady(placement.type);
}

// A name that finds no placement counts as not ready.
bool AdsController::IsReady(const std::string& placement) {
    const Placement* found = FindPlacement(placement);
    return found && IsReady(*found);
}

bool AdsController::IsEnabled(AdType adType) const {
    if (std::find(enabledAd_.begin(), enabledAd_.end(), adType) != enabledAd_.end()) return true;
    engine::Log::Info("{0} is disabled!", AdTypeName(adType));
    return false;
}

// Enabling a type that is already listed, or disabling one that is not, changes nothing, so
// repeated calls add no duplicates.
void AdsController::EnableAd(AdType adType, bool enable) {
    const auto found = std::find(enabledAd_.begin(), enabledAd_.end(), adType);
    if (enable && found == enabledAd_.end()) enabledAd_.push_back(adType);
    if (!enable && found != enabledAd_.end()) enabledAd_.erase(found);
}

// Before initialisation nothing counts as skipped; IsReady has already refused by then.
bool AdsController::Skip(const Placement& placement) const {
    if (!isInitialized_) return false;
    if (std::find(skipAd_.begin(), skipAd_.end(), placement.type) == skipAd_.end()) return false;
    engine::Log::Info("OnAdSkiped: {0}, Skip ad types: {1}", Placement::kTypeName, JoinedNames(skipAd_));
    return true;
}

// Replaces the whole list instead of adding to it, so an empty vector lifts every skip.
void AdsController::SkipAd(std::vector<AdType> types) { skipAd_ = std::move(types); }

// Compares the stamps written by OnAdOpen and OnAdClose, among others, with the configured delays.
// Each refusal writes a line, so polling this every frame logs every frame.
bool AdsController::IsDelayed(const Placement& placement) const {
    if (!isInitialized_) return false;
    const std::string name = AdTypeName(placement.type);
    // The first test that holds decides and picks the line.
    const auto delayedBy = [&](DateTime stamp, int delay, const char* what) {
        // With a delay of 30, a show 12 seconds ago gives 12 < 30 and holds the ad back; at
        // exactly 30 seconds it is free again.
        if (!(ElapsedSeconds(stamp) < static_cast<double>(delay))) return false;
        engine::Log::Info("OnAdDelayed: {0} Last {1} displayed {2}sec ago. Timeout: {3}sec", name, what,
                          ElapsedSeconds(stamp), delay);
        return true;
    };
    switch (placement.type) {
        case AdType::Rewarded: return delayedBy(lastRewardedShow_, rewardedDelay, "rewarded");
        case AdType::Interstitial:
            // The || stops at the first delay that holds, so one refusal writes one line even when
            // several delays apply.
            return delayedBy(lastInterstitialShow_, interstitialDelay, "interstitial") ||
                   delayedBy(lastRewardedShow_, interstitialAfterRewardedDelay, "rewarded") ||
                   delayedBy(lastAppOpenAdWatch_, interstitialAfterAppOpenDelay, "app open ad");
        // Looks only at interstitial and rewarded shows. The spacing from the previous app-open ad
        // is a separate question, answered by IsAppOpenDelayed.
        case AdType::AppOpen:
            if (ElapsedSeconds(lastInterstitialShow_) < kAppOpenSpacingSeconds ||
                ElapsedSeconds(lastRewardedShow_) < kAppOpenSpacingSeconds) {
                engine::Log::Info("OnAdDelayed: {0}", name);
                return true;
            }
            return false;
        case AdType::Banner:
        case AdType::RewardedInterstitial:
        case AdType::MRec: return false;
    }
    return false;
}

bool AdsController::IsAppOpenDelayed() const {
    return ElapsedSeconds(lastAppOpenAdWatch_) < static_cast<double>(appOpenAdDelay);
}

// Moves the stamp to kDropDelaySeconds before now instead of clearing it, so a configured delay
// longer than that still runs for the difference. Types other than these two have no stamp changed
// here.
void AdsController::DropDelay(AdType adType) {
    const DateTime minuteAgo = engine::WallClock::Now() - std::chrono::seconds(static_cast<int>(kDropDelaySeconds));
    if (adType == AdType::Rewarded) lastRewardedShow_ = minuteAgo;
    if (adType == AdType::Interstitial) lastInterstitialShow_ = minuteAgo;
}

// Holds only after a first app-open ad has opened, which is when OnAdOpen sets
// initialApppOpenShow_. HandOver starts the countdown, and both Request and HandOver obey it.
bool AdsController::AppOpenWindowHolds(const Placement& placement) const {
    return initialApppOpenShow_ && placement.type == AdType::AppOpen && delayAppOpenTime_ > 0.0f;
}

// Rewarded formats stay available after ads are removed, since the player asks for them in
// exchange for something.
bool AdsController::IsRemovedAds(const Placement& placement) const {
    return removeAds_ && !IsRewardedType(placement.type);
}

void AdsController::SetRemoveAds(bool value) {
    engine::SettingsStore& prefs = engine::Prefs();
    // The choice is written and saved before any ad is touched, so it is already stored when the
    // steps below run.
    prefs.SetInt(kRemoveAdsKey, value ? 1 : 0);
    prefs.Save();
    // The rewarded formats are left out on purpose and keep whatever state they had. Passing false
    // enables all four listed types, whichever were enabled before.
    for (AdType type : {AdType::AppOpen, AdType::Banner, AdType::Interstitial, AdType::MRec}) EnableAd(type, !value);
    if (value) {
        HideAll();
        DestroyAll();
    }
    RequestAll();  // still under the previous value
    engine::Log::Info("OnAdRemoveAds: {0}", engine::BoolText(value));
    removeAds_ = value;
}

}  // namespace SDK::Monetization::Ads
