#pragma once
// The short window after a full-screen hand-over in which an app-open ad is held back, once the first
// app-open ad of the run has opened.
#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

class AppOpenWindow {
public:
    static constexpr float kSeconds = 10.0f;  // game time after a full-screen hand-over

    // May end slightly below 0, and stays there.
    float RemainingSeconds() const { return remainingSeconds_; }
    bool FirstAppOpenShown() const { return firstAppOpenShown_; }

    void HandedOver(AdType type) {
        if (IsTypeTwoOrAbove(type)) remainingSeconds_ = kSeconds;
    }
    void Opened(AdType type) {
        if (type == AdType::AppOpen) firstAppOpenShown_ = true;
    }
    // Counts down by the frame's game time.
    void Tick(float deltaSeconds) {
        if (remainingSeconds_ > 0.0f) remainingSeconds_ -= deltaSeconds;
    }
    bool Holds(const Placement& placement) const {
        return firstAppOpenShown_ && placement.type == AdType::AppOpen && remainingSeconds_ > 0.0f;
    }

private:
    float remainingSeconds_ = 0.0f;
    bool firstAppOpenShown_ = false;
};

}  // namespace SDK::Monetization::Ads
