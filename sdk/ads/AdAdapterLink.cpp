#include "sdk/ads/AdAdapterLink.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"
#include "sdk/ads/providers/MaxSdkProvider.h"

namespace SDK::Monetization::Ads {

void AdAdapterLink::Start(AdsController& ads, bool waitForConsent, Reactions reactions) {
    if (!waitForConsent) SetConsent(false);
    started_ = true;
    ads.StartCoroutine(StartWhenConsented(ads, reactions));
}

engine::Routine AdAdapterLink::StartWhenConsented(AdsController& ads, Reactions reactions) {
    while (!consentPassed_) co_await engine::NextFrame();
    adapter_ = ads.gameObject().AddComponent<Providers::MaxSdkProvider>();
    // Subscribed before the adapter's own bookkeeping, so the controller hears each event first.
    Wire(ads, reactions);
    const Settings& ids = ads.applovin;
    adapter_->Initialize(ads.isTest, consent_, ids.ApiKey(), ids.TestDevices, ids.AppOpenId(), ids.BannerId(),
                         ids.InterstitialId(), ids.RewardedId(), ids.RewardedInterstitialId(), ids.MrecId());
}

void AdAdapterLink::Wire(AdsController& ads, const Reactions& reactions) {
    AdProvider& p = *adapter_;
    // An event of a format without a current placement has nothing to report on.
    auto withPlacement = [&ads, current = reactions.current](void (AdsController::*reaction)(Placement&),
                                                             const char* what) {
        return [&ads, current, reaction, what](AdType type, std::string /*unit*/) {
            if (Placement* placement = (ads.*current)(type)) {
                (ads.*reaction)(*placement);
            } else {
                engine::Log::Warning("Ads: {0} of {1} without a current placement is dropped", what, AdTypeName(type));
            }
        };
    };
    connections_.push_back(p.OnError.Connect([&ads, error = reactions.error](AdType type, std::string unit,
                                                                             std::string text) {
        (ads.*error)(type, unit, text);
    }));
    connections_.push_back(p.OnLoad.Connect(
        [&ads, loaded = reactions.loaded](AdType type, std::string unit) { (ads.*loaded)(type, unit); }));
    connections_.push_back(p.OnClick.Connect(withPlacement(reactions.click, "a click")));
    connections_.push_back(p.OnShow.Connect(withPlacement(reactions.open, "an open")));
    connections_.push_back(p.OnClose.Connect(withPlacement(reactions.close, "a close")));
    connections_.push_back(p.OnEarnReward.Connect(withPlacement(reactions.reward, "a reward")));
    connections_.push_back(p.OnPaid.Connect([&ads, reactions](AdType type, std::string, Revenue revenue) {
        (ads.*reactions.paid)((ads.*reactions.current)(type), revenue);
    }));
    connections_.push_back(p.OnInitialize.Connect([&ads, ready = reactions.ready] { (ads.*ready)(); }));
}

std::string AdAdapterLink::AdUnit(AdType type) const {
    if (!adapter_) {
        engine::Log::Warning("Ads: no ad unit for {0} before the ad provider exists", AdTypeName(type));
        return {};
    }
    return adapter_->GetAdUnit(type);
}

void AdAdapterLink::ShowMediationDebugger() const {
    auto* max = dynamic_cast<Providers::MaxSdkProvider*>(adapter_);
    if (!max || !max->IsInitialized) {
        engine::Log::Warning("OnAdShowMediationDebuger MAX SDK not initialized yet!");
        return;
    }
    max->ShowMediationDebugger();
}

}  // namespace SDK::Monetization::Ads
