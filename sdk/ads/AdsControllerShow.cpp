// An ad's road from request to reward: requests with and without a readiness wait, the three ways to
// show, the adapter's callbacks and the reward wait after a rewarded ad closed.
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/ads/AdProvider.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {

void AdsController::Request(const Placement& placement) {
    if (!isInitialized_ || !adProvider_) {
        engine::Log::Warning("Cannot request {0}. Ads not initialized yet!", AdTypeName(placement.type));
        return;
    }
    Placement* own = Own(placement);
    if (!own) return;
    // The gate writes its lines, but a format that may not be shown now is still loaded.
    if (IsReady(*own)) return;
    if (adProvider_->IsReady(own->type)) return;
    if (AppOpenWindowHolds(*own)) return;
    placements_.SetCurrent(*own);
    adProvider_->Request(own->type);
}

void AdsController::Request(const std::string& placement) {
    if (!isInitialized_) return;
    if (Placement* found = FindPlacement(placement)) Request(*found);
}

void AdsController::RequestAll() {
    if (!isInitialized_) return;
    for (const Placement& placement : placements_.All()) Request(placement);
}

void AdsController::Request(const std::string& placement, float timeout, IsReadyCallback isReady) {
    Placement* found = isInitialized_ ? FindPlacement(placement) : nullptr;
    if (!found) {
        if (isReady) isReady(false);
        return;
    }
    Restart(readinessWait_, ReadinessWait(found, timeout, std::move(isReady)));
}

engine::Routine AdsController::ReadinessWait(Placement* placement, float timeout, IsReadyCallback isReady) {
    Request(*placement);
    for (bool firstPass = true;; firstPass = false) {
        if ((!firstPass && timeout <= 0.0f) || IsReady(*placement)) {
            const bool ready = IsReady(*placement);
            if (isReady) isReady(ready);
            co_return;
        }
        timeout -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

void AdsController::Show(const std::string& placement) {
    if (!isInitialized_) return;
    if (Placement* found = FindPlacement(placement)) HandOver(*found, nullptr);
}

void AdsController::Show(const Placement& placement, std::function<void()> callback) {
    if (!isInitialized_ || !adProvider_) {
        engine::Log::Warning("Cannot show {0}. Ads not initialized yet!", AdTypeName(placement.type));
        return;
    }
    if (Placement* own = Own(placement)) HandOver(*own, callback);
}

bool AdsController::HandOver(Placement& placement, const std::function<void()>& callback) {
    if (!IsReady(placement)) return false;
    if (AppOpenWindowHolds(placement)) return false;
    if (IsTypeTwoOrAbove(placement.type)) delayAppOpenTime_ = kAppOpenWindowSeconds;
    placements_.SetCurrent(placement);
    if (IsRewardedType(placement.type)) showWait_.HandedOverRewarded(placement.type);
    adProvider_->Show(placement.type);
    if (callback) callback();
    return true;
}

void AdsController::Show(const std::string& placement, SuccessCallback success) {
    Placement* found = isInitialized_ ? FindPlacement(placement) : nullptr;
    if (!found) {
        if (success) success(false);
        return;
    }
    StartShowAndWait(*found, [success](bool result) {
        if (success) success(result);
    });
}

void AdsController::Show(const std::string& placement, SuccessAndRewardedCallback successAndRewarded) {
    Placement* found = isInitialized_ ? FindPlacement(placement) : nullptr;
    if (!found) {
        if (successAndRewarded) successAndRewarded(false, false);
        return;
    }
    StartShowAndWait(*found, [this, successAndRewarded](bool result) {
        const bool rewarded = showWait_.TakeReward();
        if (successAndRewarded) successAndRewarded(result, rewarded);
    });
}

void AdsController::Restart(engine::RoutineHandle& slot, engine::Routine routine) {
    if (slot) StopCoroutine(slot);
    // A routine that ended at once may have started its successor from its callback: keep that one.
    const engine::RoutineHandle started = StartCoroutine(std::move(routine));
    if (IsRunning(started)) slot = started;
}

void AdsController::StartShowAndWait(Placement& placement, std::function<void(bool)> complete) {
    Restart(showAndWait_, ShowAndWait(&placement, std::move(complete)));  // a running one's callback is dropped
}

engine::Routine AdsController::ShowAndWait(Placement* placement, std::function<void(bool)> complete) {
    showWait_.Begin(*placement);
    // Nothing handed over means no open, close or error will ever come for this wait.
    const bool handedOver = IsReady(*placement) && HandOver(*placement, nullptr);
    const double deadline = engine::Time::RealtimeSinceStartupAsDouble() + showWaitTimeout;
    const auto waiting = [deadline] { return engine::Time::RealtimeSinceStartupAsDouble() < deadline; };
    while (handedOver && showWait_.WaitingForShow() && waiting()) co_await engine::NextFrame();
    if (placement->type == AdType::Rewarded) {
        while (handedOver && showWait_.WaitingForReward() && waiting()) co_await engine::NextFrame();
    }
    if (handedOver && !waiting()) {
        engine::Log::Warning("Ads: {0} got no answer from the ad service in {1} s; the wait ends", placement->placement,
                             showWaitTimeout);
    }
    const bool result = handedOver && showWait_.Shown();
    showWait_.End();
    complete(result);
}

void AdsController::OnAdOpen(Placement& placement) {
    showWait_.Opened(placement.type);
    pacing_.Shown(placement.type, engine::WallClock::Now());
    if (placement.type == AdType::AppOpen) initialApppOpenShow_ = true;
    engine::Log::Info("OnAdOpen: " + placement.placement);
    OnOpen.Invoke(placement);
}

void AdsController::OnAdClose(Placement& placement) {
    const DateTime now = engine::WallClock::Now();
    pacing_.Shown(placement.type, now);
    engine::Log::Info("OnAdClose: " + placement.placement);
    OnClose.Invoke(placement);
    placement.lastShow = now;
    if (placement.type == AdType::Rewarded) {
        Restart(rewardWait_, GetReward(&placement));
    }
    showWait_.Closed(placement.type);
    RequestAll();
}

void AdsController::OnAdReward(Placement& placement) {
    engine::Log::Info("OnAdReward: " + placement.placement);
    showWait_.Rewarded(placement.type);
}

engine::Routine AdsController::GetReward(Placement* placement) {
    float timeout = kRewardWaitSeconds;
    for (bool firstPass = true; !showWait_.EarnedReward() && (firstPass || timeout > 0.0f); firstPass = false) {
        timeout -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    if (showWait_.EarnedReward()) {
        OnRewarded.Invoke(*placement);
    } else {
        OnRewardedFailed.Invoke(*placement);
    }
    showWait_.RewardWaitOver();
}

void AdsController::OnAdClicked(Placement& placement) {
    engine::Log::Info("OnAdClicked: " + placement.placement);
    OnClick.Invoke(placement);
}

void AdsController::OnAdLoaded(AdType adType, const std::string& adUnit) {
    engine::Log::Info("OnAdLoaded: {0} {1}", AdTypeName(adType), adUnit);
    OnLoaded.Invoke(adType);
}

void AdsController::OnAdError(AdType adType, const std::string& adUnit, const std::string& errorMessage) {
    showWait_.Failed(adType);
    OnError.Invoke(adType, errorMessage);
    engine::Log::Warning("OnAdError: {0} {1} {2}", AdTypeName(adType), adUnit, errorMessage);
}

void AdsController::OnAdPaid(const Placement* placement, const Revenue& revenue) { OnPaid.Invoke(placement, revenue); }

}  // namespace SDK::Monetization::Ads
