#pragma once
// What the advertising controller learns from the adapter about the show it waits for (opened, closed,
// failed) and about the reward of the latest rewarded hand-over.
#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

class AdShowWait {
public:
    // A new wait for the placement's show and, for a rewarded one, its reward.
    void Begin(const Placement& placement) {
        waited_ = &placement;
        waitingForShow_ = true;
        waitingForReward_ = true;
        opened_ = false;
    }
    // The wait is over; its result was shown.
    void End() {
        waitingForShow_ = false;
        waitingForReward_ = false;
        waited_ = nullptr;
    }
    bool WaitingForShow() const { return waitingForShow_; }
    bool WaitingForReward() const { return waitingForReward_; }
    bool Shown() const { return opened_; }

    void Opened(AdType type) {
        if (IsWaited(type)) opened_ = true;
    }
    void Closed(AdType type) {
        if (IsWaited(type)) waitingForShow_ = false;
    }
    // Once the waited ad has opened, only its close ends the wait: a later load failure of the same
    // format (a reload) is no failure of the ad on screen.
    void Failed(AdType type) {
        if (!IsWaited(type) || opened_) return;
        waitingForShow_ = false;
        waitingForReward_ = false;
    }
    void RewardWaitOver() { waitingForReward_ = false; }

    // A banner shown while a rewarded ad plays must not take that ad's reward away.
    void HandedOverRewarded(AdType type) {
        earnedReward_ = false;
        rewardFormat_ = type;
    }
    void Rewarded(AdType type) {
        if (type == rewardFormat_) earnedReward_ = true;
    }
    bool EarnedReward() const { return earnedReward_; }
    // The reward, counted once.
    bool TakeReward() {
        const bool earned = earnedReward_;
        earnedReward_ = false;
        return earned;
    }

private:
    bool IsWaited(AdType type) const { return waited_ && waited_->type == type; }

    const Placement* waited_ = nullptr;
    bool waitingForShow_ = false;
    bool waitingForReward_ = false;
    bool opened_ = false;
    bool earnedReward_ = false;
    AdType rewardFormat_ = AdType::Rewarded;  // the format of the latest rewarded hand-over
};

}  // namespace SDK::Monetization::Ads
