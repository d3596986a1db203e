/*
 * Measures how long ago the last full-screen ads were shown and compares that with the configured
 * waits. Shown and the setters record wall-clock stamps, IsDelayed and IsAppOpenDelayed only read
 * them, and DropDelay rewrites one to shorten a wait. A stamp that was never set counts as
 * infinitely old, so it delays nothing.
 */
#include "sdk/ads/AdPacing.h"

#include <chrono>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace SDK::Monetization::Ads {

double AdPacing::ElapsedSeconds(DateTime since) {
    if (since == DateTime::min()) return std::numeric_limits<double>::infinity();
    const auto now = engine::WallClock::Now().time_since_epoch().count();
    const auto then = since.time_since_epoch().count();
    using Ticks = DateTime::duration;
    // Plain subtraction of far-apart stamps could overflow the signed count, which is undefined
    // behaviour, hence the checked form. The fallback loses some precision, which hardly matters
    // over such spans.
    Ticks::rep difference = 0;
    // A stamp set from outside may lie centuries away; the difference then goes through floating point.
    if (__builtin_sub_overflow(now, then, &difference)) {
        return std::chrono::duration<double>(Ticks(1)).count() * (static_cast<double>(now) - static_cast<double>(then));
    }
    return std::chrono::duration<double>(Ticks(difference)).count();
}

void AdPacing::Shown(AdType type, DateTime now) {
    if (type == AdType::Rewarded) lastRewardedShow_ = now;
    if (type == AdType::Interstitial) lastInterstitialShow_ = now;
}

bool AdPacing::IsDelayed(AdType type, const Delays& delays) const {
    const std::string name = AdTypeName(type);
    // The first test that holds decides and picks the line.
    const auto delayedBy = [&](DateTime stamp, int delay, const char* what) {
        // The wait ends exactly at its limit: with a delay of 30, 12 seconds elapsed still delays
        // and 30 does not. A delay of 0 holds back nothing once the stamp has been reached.
        if (!(ElapsedSeconds(stamp) < static_cast<double>(delay))) return false;
        engine::Log::Info("OnAdDelayed: {0} Last {1} displayed {2}sec ago. Timeout: {3}sec", name, what,
                          ElapsedSeconds(stamp), delay);
        return true;
    };
    switch (type) {
        case AdType::Rewarded: return delayedBy(lastRewardedShow_, delays.rewarded, "rewarded");
        case AdType::Interstitial:
            // An interstitial must clear three waits. The chain stops at the first that holds, so
            // at most one line is written.
            return delayedBy(lastInterstitialShow_, delays.interstitial, "interstitial") ||
                   delayedBy(lastRewardedShow_, delays.interstitialAfterRewarded, "rewarded") ||
                   delayedBy(lastAppOpenAdWatch_, delays.interstitialAfterAppOpen, "app open ad");
        case AdType::AppOpen:
            // App open ads use the fixed spacing here; their own configured wait is tested
            // separately by IsAppOpenDelayed.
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
    // Reached only by a value outside the enumeration, which is not delayed.
    return false;
}

bool AdPacing::IsAppOpenDelayed(int appOpenDelay) const {
    return ElapsedSeconds(lastAppOpenAdWatch_) < static_cast<double>(appOpenDelay);
}

void AdPacing::DropDelay(AdType type) {
    // The stamp becomes one minute before now, whatever it was. After this a wait of 60 seconds or
    // less is over, while one of 90 has 30 seconds left.
    const DateTime minuteAgo = engine::WallClock::Now() - std::chrono::seconds(static_cast<int>(kDropDelaySeconds));
    if (type == AdType::Rewarded) lastRewardedShow_ = minuteAgo;
    if (type == AdType::Interstitial) lastInterstitialShow_ = minuteAgo;
}

}  // namespace SDK::Monetization::Ads
