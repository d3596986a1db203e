#pragma once
// The advertising controller's timed waits, each kind at most one at a time: a request waiting until its
// placement is ready, a show waiting for its outcome (a rewarded one also for its reward), and the wait
// for the reward after a rewarded ad closed. A newer wait of a kind replaces the running one, whose
// callback is then never called.
#include <functional>

#include "platform/engine/Routine.h"
#include "sdk/ads/AdShowWait.h"
#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

class AdsController;

class AdWaits {
public:
    static constexpr float kRewardWaitSeconds = 2.0f;  // game time after a rewarded ad closed

    using RewardWaitOver = std::function<void(const Placement& placement, bool earned)>;

    // The controller the waits run on and ask; `rewardWaitOver` hears how each reward wait ended.
    void Bind(AdsController& ads, RewardWaitOver rewardWaitOver);

    // Requests the placement, then calls `isReady` once it is ready or `timeout` seconds of game time
    // have passed.
    void UntilReady(Placement& placement, float timeout, std::function<void(bool ready)> isReady);
    // Hands the placement over and calls `complete` with whether it was shown, once it closed (a rewarded
    // one: and its reward wait ended) or failed, or after `timeoutSeconds` of real time without an answer.
    void ShowAndWait(Placement& placement, float timeoutSeconds, std::function<void(bool shown)> complete);
    // The reward of the latest rewarded hand-over, counted once.
    bool TakeReward() { return show_.TakeReward(); }

    // What became of an ad of the format.
    void HandedOver(AdType type);
    void Opened(AdType type) { show_.Opened(type); }
    void Rewarded(AdType type) { show_.Rewarded(type); }
    void Failed(AdType type) { show_.Failed(type); }
    // The close of a rewarded ad starts the wait for its reward.
    void Closed(Placement& placement);

private:
    engine::Routine ReadinessWait(Placement* placement, float timeout, std::function<void(bool)> isReady);
    engine::Routine ShowWait(Placement* placement, float timeoutSeconds, std::function<void(bool)> complete);
    engine::Routine RewardWait(Placement* placement);
    // Stops the routine in the slot and starts the new one there.
    void Restart(engine::RoutineHandle& slot, engine::Routine routine);

    AdsController* ads_ = nullptr;
    RewardWaitOver rewardWaitOver_;
    AdShowWait show_;
    engine::RoutineHandle readinessWait_;
    engine::RoutineHandle showAndWait_;
    engine::RoutineHandle rewardWait_;
};

}  // namespace SDK::Monetization::Ads
