/*
 * Runs the ad waits as engine routines that look once a frame at show_ and at the controller.
 * UntilReady polls the controller's gate; ShowAndWait hands an ad over and then follows what
 * Opened, Rewarded, Failed and Closed have told show_. Closing a rewarded ad also starts the
 * separate reward wait. Bind has to come first, because the routines use ads_ and rewardWaitOver_
 * unchecked.
 */
#include "sdk/ads/AdWaits.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {

void AdWaits::Bind(AdsController& ads, RewardWaitOver rewardWaitOver) {
    ads_ = &ads;
    rewardWaitOver_ = std::move(rewardWaitOver);
}

void AdWaits::UntilReady(Placement& placement, float timeout, std::function<void(bool)> isReady) {
    Restart(readinessWait_, ReadinessWait(&placement, timeout, std::move(isReady)));
}

engine::Routine AdWaits::ReadinessWait(Placement* placement, float timeout, std::function<void(bool)> isReady) {
    ads_->Request(*placement);
    // The first pass ignores the timeout, so a timeout of 0 still gives the request one frame:
    // pass one yields, pass two reports whatever IsReady says by then.
    for (bool firstPass = true;; firstPass = false) {
        if ((!firstPass && timeout <= 0.0f) || ads_->IsReady(*placement)) {
            const bool ready = ads_->IsReady(*placement);
            if (isReady) isReady(ready);
            co_return;
        }
        timeout -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

void AdWaits::ShowAndWait(Placement& placement, float timeoutSeconds, std::function<void(bool)> complete) {
    Restart(showAndWait_, ShowWait(&placement, timeoutSeconds, std::move(complete)));
}

engine::Routine AdWaits::ShowWait(Placement* placement, float timeoutSeconds, std::function<void(bool)> complete) {
    show_.Begin(*placement);
    // Nothing handed over means no open, close or error will ever come for this wait.
    bool handedOver = false;
    // Show runs the lambda before it returns or not at all, so the reference to the local stays
    // valid. If Show refuses, handedOver stays false and complete(false) follows without waiting a
    // frame.
    if (ads_->IsReady(*placement)) ads_->Show(*placement, [&handedOver] { handedOver = true; });
    // Both loops share this deadline: with 120 s and a close after 100 s, the reward has 20 s
    // left.
    const double deadline = engine::Time::RealtimeSinceStartupAsDouble() + timeoutSeconds;
    const auto waiting = [deadline] { return engine::Time::RealtimeSinceStartupAsDouble() < deadline; };
    while (handedOver && show_.WaitingForShow() && waiting()) co_await engine::NextFrame();
    if (placement->type == AdType::Rewarded) {
        while (handedOver && show_.WaitingForReward() && waiting()) co_await engine::NextFrame();
    }
    if (handedOver && !waiting()) {
        engine::Log::Warning("Ads: {0} got no answer from the ad service in {1} s; the wait ends", placement->placement,
                             timeoutSeconds);
    }
    const bool result = handedOver && show_.Shown();
    show_.End();
    complete(result);
}

void AdWaits::HandedOver(AdType type) {
    if (IsRewardedType(type)) show_.HandedOverRewarded(type);
}

void AdWaits::Closed(Placement& placement) {
    if (placement.type == AdType::Rewarded) Restart(rewardWait_, RewardWait(&placement));
    show_.Closed(placement.type);
}

// A reward reported before the close ends this wait on its first check; one that comes 0.5 s after
// the close is picked up by the next frame's check; with none, false is reported once 2 s of game
// time are used up.
engine::Routine AdWaits::RewardWait(Placement* placement) {
    float timeout = kRewardWaitSeconds;
    for (bool firstPass = true; !show_.EarnedReward() && (firstPass || timeout > 0.0f); firstPass = false) {
        timeout -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    rewardWaitOver_(*placement, show_.EarnedReward());
    show_.RewardWaitOver();
}

void AdWaits::Restart(engine::RoutineHandle& slot, engine::Routine routine) {
    if (slot) ads_->StopCoroutine(slot);
    // A routine that ended at once may have started its successor from its callback: keep that one.
    const engine::RoutineHandle started = ads_->StartCoroutine(std::move(routine));
    if (ads_->IsRunning(started)) slot = started;
}

}  // namespace SDK::Monetization::Ads
