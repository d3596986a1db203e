/*
 * Brings the ad provider up in a fixed order and then passes its events on. Start launches a
 * routine that waits for consent, adds the adapter component, subscribes to it and only then
 * initialises it. From there on control comes from the adapter's events into the controller's
 * reactions. The routine and the subscriptions hold this object's address, so it must stay in
 * place while they live.
 */
#include "sdk/ads/AdAdapterLink.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/providers/MaxSdkProvider.h"

namespace SDK::Monetization::Ads {

// SetConsent(false) also meets the condition the routine waits for, which is why no frame passes
// without the wait. ads_ is set before the routine starts because the routine reads it.
void AdAdapterLink::Start(AdsController& ads, bool waitForConsent) {
    if (!waitForConsent) SetConsent(false);
    ads_ = &ads;
    ads.StartCoroutine(StartWhenConsented());
}

engine::Routine AdAdapterLink::StartWhenConsented() {
    while (!consentPassed_) co_await engine::NextFrame();
    adapter_ = ads_->gameObject().AddComponent<Providers::MaxSdkProvider>();
    // Subscribed before the adapter's own bookkeeping, so the controller hears each event first.
    Wire();
    // Initialize follows Wire so that an event raised during initialisation already finds its
    // subscriber.
    const Settings& ids = ads_->applovin;
    adapter_->Initialize(ads_->isTest, consent_, ids.ApiKey(), ids.TestDevices, ids.AppOpenId(), ids.BannerId(),
                         ids.InterstitialId(), ids.RewardedId(), ids.RewardedInterstitialId(), ids.MrecId());
}

void AdAdapterLink::Wire() {
    AdProvider& p = *adapter_;
    // An event of a format without a current placement has nothing to report on.
    auto withPlacement = [this](void (AdsController::*reaction)(Placement&), const char* what) {
        // The handler copies the reaction and the text, as it outlives this function. It looks the
        // placement up when the event arrives, by format alone, so the unit id is ignored.
        return [this, reaction, what](AdType type, std::string /*unit*/) {
            if (Placement* placement = ads_->CurrentPlacement(type)) {
                (ads_->*reaction)(*placement);
            } else {
                engine::Log::Warning("Ads: {0} of {1} without a current placement is dropped", what, AdTypeName(type));
            }
        };
    };
    // Errors and loads concern a format, so they are passed on without asking for a current
    // placement.
    connections_.push_back(p.OnError.Connect(
        [this](AdType type, std::string unit, std::string error) { ads_->OnAdError(type, unit, error); }));
    connections_.push_back(
        p.OnLoad.Connect([this](AdType type, std::string unit) { ads_->OnAdLoaded(type, unit); }));
    connections_.push_back(p.OnClick.Connect(withPlacement(&AdsController::OnAdClicked, "a click")));
    connections_.push_back(p.OnShow.Connect(withPlacement(&AdsController::OnAdOpen, "an open")));
    connections_.push_back(p.OnClose.Connect(withPlacement(&AdsController::OnAdClose, "a close")));
    connections_.push_back(p.OnEarnReward.Connect(withPlacement(&AdsController::OnAdReward, "a reward")));
    // Unlike the events above, a payment without a current placement is not dropped: the
    // controller gets a null placement and the revenue.
    connections_.push_back(p.OnPaid.Connect([this](AdType type, std::string, Revenue revenue) {
        ads_->OnAdPaid(ads_->CurrentPlacement(type), revenue);
    }));
    connections_.push_back(p.OnInitialize.Connect([this] { ads_->OnAdapterReady(); }));
}

std::string AdAdapterLink::AdUnit(AdType type) const {
    if (!adapter_) {
        engine::Log::Warning("Ads: no ad unit for {0} before the ad provider exists", AdTypeName(type));
        return {};
    }
    return adapter_->GetAdUnit(type);
}

void AdAdapterLink::ShowMediationDebugger() const {
    // The cast gives null both for an adapter not yet created and for one of another type, so the
    // single test below covers both.
    auto* max = dynamic_cast<Providers::MaxSdkProvider*>(adapter_);
    if (!max || !max->IsInitialized) {
        engine::Log::Warning("OnAdShowMediationDebuger MAX SDK not initialized yet!");
        return;
    }
    max->ShowMediationDebugger();
}

}  // namespace SDK::Monetization::Ads
