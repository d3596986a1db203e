#pragma once
// When each full-screen format was last on screen, and whether a format has to wait after one: the
// advertising controller's pacing, on the wall clock.
#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

class AdPacing {
public:
    using DateTime = Placement::DateTime;

    static constexpr double kAppOpenSpacingSeconds = 5.0;  // after another full-screen ad
    static constexpr double kDropDelaySeconds = 60.0;

    // The configured waits, in seconds.
    struct Delays {
        int rewarded = 0;
        int interstitial = 0;
        int interstitialAfterRewarded = 0;
        int interstitialAfterAppOpen = 0;
    };

    DateTime LastAppOpenAdWatch() const { return lastAppOpenAdWatch_; }
    DateTime LastInterstitialShow() const { return lastInterstitialShow_; }
    DateTime LastRewardedShow() const { return lastRewardedShow_; }
    void SetLastAppOpenAdWatch(DateTime at) { lastAppOpenAdWatch_ = at; }
    void SetLastInterstitialShow(DateTime at) { lastInterstitialShow_ = at; }
    void SetLastRewardedShow(DateTime at) { lastRewardedShow_ = at; }
    // An interstitial or rewarded ad was on screen now; other formats leave no stamp.
    void Shown(AdType type, DateTime now);

    // With the line saying which wait holds.
    bool IsDelayed(AdType type, const Delays& delays) const;
    bool IsAppOpenDelayed(int appOpenDelay) const;
    // The format's last show moves a minute back, so a wait shorter than that no longer holds.
    void DropDelay(AdType type);

private:
    // Seconds since `since`; infinite for a stamp never set.
    static double ElapsedSeconds(DateTime since);

    // Never set: earlier than any time, so no delay holds.
    DateTime lastAppOpenAdWatch_ = DateTime::min();
    DateTime lastInterstitialShow_ = DateTime::min();
    DateTime lastRewardedShow_ = DateTime::min();
};

}  // namespace SDK::Monetization::Ads
