// An ad's road from request to close: requests with and without a readiness wait, the three ways to
// show and the adapter's callbacks.
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/ads/AdProvider.h"
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {

void AdsController::Request(const Placement& placement) {
    if (!isInitialized_ || !adProvider()) {
        engine::Log::Warning("Cannot request {0}. Ads not initialized yet!", AdTypeName(placement.type));
        return;
    }
    // The caller may hold a copy, so the configured record is looked up; a placement that matches
    // none is dropped silently.
    Placement* own = Own(placement);
    if (!own) return;
    // The gate writes its lines, but a format that may not be shown now is still loaded.
    if (IsReady(*own)) return;
    // An interstitial that is loaded but still delayed fails the gate above and stops here, so it
    // is not loaded twice. One that is delayed and not loaded goes on and is requested during the
    // delay.
    if (adProvider()->IsReady(own->type)) return;
    if (appOpenWindow_.Holds(*own)) return;
    // Set before the adapter is called, so a callback arriving during the call already finds this
    // placement as the current one of its format.
    placements_.SetCurrent(*own);
    adProvider()->Request(own->type);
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
        // An unknown name or an uninitialised controller answers false at once, before this call
        // returns, and leaves a running wait alone.
        if (isReady) isReady(false);
        return;
    }
    waits_.UntilReady(*found, timeout, std::move(isReady));
}

void AdsController::Show(const std::string& placement) {
    if (!isInitialized_) return;
    if (Placement* found = FindPlacement(placement)) HandOver(*found, nullptr);
}

void AdsController::Show(const Placement& placement, std::function<void()> callback) {
    if (!isInitialized_ || !adProvider()) {
        engine::Log::Warning("Cannot show {0}. Ads not initialized yet!", AdTypeName(placement.type));
        return;
    }
    if (Placement* own = Own(placement)) HandOver(*own, callback);
}

// Every way to show ends here, so the gate cannot be bypassed. The current placement and the waits
// are updated before the adapter's Show, because it may report back during the call. A refusal is
// silent: the callback is simply not called.
void AdsController::HandOver(Placement& placement, const std::function<void()>& callback) {
    if (!IsReady(placement)) return;
    if (appOpenWindow_.Holds(placement)) return;
    appOpenWindow_.HandedOver(placement.type);
    placements_.SetCurrent(placement);
    waits_.HandedOver(placement.type);
    adProvider()->Show(placement.type);
    if (callback) callback();
}

void AdsController::Show(const std::string& placement, SuccessCallback success) {
    Placement* found = isInitialized_ ? FindPlacement(placement) : nullptr;
    if (!found) {
        if (success) success(false);
        return;
    }
    // The wrapper is needed because the wait calls its callback without checking it, and the
    // caller's may be empty.
    waits_.ShowAndWait(*found, showWaitTimeout, [success](bool result) {
        if (success) success(result);
    });
}

void AdsController::Show(const std::string& placement, SuccessAndRewardedCallback successAndRewarded) {
    Placement* found = isInitialized_ ? FindPlacement(placement) : nullptr;
    if (!found) {
        if (successAndRewarded) successAndRewarded(false, false);
        return;
    }
    waits_.ShowAndWait(*found, showWaitTimeout, [this, successAndRewarded](bool result) {
        // Taken even when the caller gave no callback, so that this reward is not left to be
        // counted by a later show.
        const bool rewarded = waits_.TakeReward();
        if (successAndRewarded) successAndRewarded(result, rewarded);
    });
}

void AdsController::OnAdOpen(Placement& placement) {
    // Waits, pacing and the app-open window are brought up to date before OnOpen, so its handlers
    // see the new state.
    waits_.Opened(placement.type);
    pacing_.Shown(placement.type, engine::WallClock::Now());
    appOpenWindow_.Opened(placement.type);
    engine::Log::Info("OnAdOpen: " + placement.placement);
    OnOpen.Invoke(placement);
}

void AdsController::OnAdClose(Placement& placement) {
    // Read once, so pacing and lastShow carry the same time however long the handlers take.
    // OnClose handlers still see the previous lastShow. The reward wait starts after them, which
    // keeps OnClose ahead of its reward event.
    const DateTime now = engine::WallClock::Now();
    pacing_.Shown(placement.type, now);
    engine::Log::Info("OnAdClose: " + placement.placement);
    OnClose.Invoke(placement);
    placement.lastShow = now;
    waits_.Closed(placement);
    RequestAll();
}

void AdsController::OnAdReward(Placement& placement) {
    engine::Log::Info("OnAdReward: " + placement.placement);
    // Only notes the reward; OnRewarded follows when the reward wait that starts at the close sees
    // it.
    waits_.Rewarded(placement.type);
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
    // A running show wait does not end inside this call; it notices the failure at its next check,
    // after the OnError handlers have run.
    waits_.Failed(adType);
    OnError.Invoke(adType, errorMessage);
    engine::Log::Warning("OnAdError: {0} {1} {2}", AdTypeName(adType), adUnit, errorMessage);
}

void AdsController::OnAdPaid(const Placement* placement, const Revenue& revenue) { OnPaid.Invoke(placement, revenue); }

}  // namespace SDK::Monetization::Ads
