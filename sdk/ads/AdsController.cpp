// The controller's life: initialisation (analytics, consent, the adapter), placement lookup, the
// engine's reactions, hiding and destroying.
#include "sdk/ads/AdsController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Time.h"
#include "platform/services/ads/AdMediation.h"
#include "sdk/ads/AdProvider.h"
#include "sdk/ads/providers/MaxSdkProvider.h"

namespace SDK::Monetization::Ads {
namespace {

AdsController* g_instance = nullptr;

}  // namespace

AdsController::AdsController() {
    waits_.Bind(*this, [this](const Placement& placement, bool earned) {
        (earned ? OnRewarded : OnRewardedFailed).Invoke(placement);
    });
}

AdsController::~AdsController() {
    if (g_instance == this) g_instance = nullptr;
}

AdsController* AdsController::Instance() { return g_instance; }

void AdsController::SetPlacements(std::vector<Placement> placements) {
    if (g_instance == this || isInitialized_) {
        engine::Log::Warning("Ads: the placements cannot change once the controller has started");
        return;
    }
    placements_.Replace(std::move(placements));
}

std::string AdsController::GetAdUnit(AdType adType) const {
    if (!adProvider_) {
        engine::Log::Warning("Ads: no ad unit for {0} before the ad provider exists", AdTypeName(adType));
        return {};
    }
    return adProvider_->GetAdUnit(adType);
}

void AdsController::UseAnalytics(Analytics::AnalyticsController* analytics) { diagnosticKeys_.UseAnalytics(analytics); }

void AdsController::SetConsent(bool consent) {
    setConsent_ = true;
    consentEnabled_ = consent;
}

void AdsController::Initialize() {
    if (isInitialized_) return;
    // A second call while the sequence runs changes nothing: the first one goes on.
    if (initialization_ && IsRunning(initialization_)) return;
    g_instance = this;
    removeAds_ = engine::Prefs().GetInt(kRemoveAdsKey, 0) != 0;
    advertisingId_ = GetAndroidAdvertiserId();
    initialization_ = StartCoroutine(InitializationSequence());
}

engine::Routine AdsController::InitializationSequence() {
    if (!initializeOnSetConsent) {
        setConsent_ = true;
        consentEnabled_ = false;
    }
    diagnosticKeys_.Start(*this);
    while (!setConsent_) co_await engine::NextFrame();
    adProvider_ = gameObject().AddComponent<Providers::MaxSdkProvider>();
    WireAdapter();
    adProvider_->Initialize(isTest, consentEnabled_, applovin.ApiKey(), applovin.TestDevices, applovin.AppOpenId(),
                            applovin.BannerId(), applovin.InterstitialId(), applovin.RewardedId(),
                            applovin.RewardedInterstitialId(), applovin.MrecId());
}

void AdsController::WireAdapter() {
    AdProvider& p = *adProvider_;
    // A callback of a format without a current placement has nothing to report on.
    auto withPlacement = [this](void (AdsController::*handler)(Placement&), const char* what) {
        return [this, handler, what](AdType type, std::string /*unit*/) {
            if (Placement* placement = CurrentPlacement(type)) {
                (this->*handler)(*placement);
            } else {
                engine::Log::Warning("Ads: {0} of {1} without a current placement is dropped", what, AdTypeName(type));
            }
        };
    };
    adapterConnections_.push_back(p.OnError.Connect(
        [this](AdType type, std::string unit, std::string error) { OnAdError(type, unit, error); }));
    adapterConnections_.push_back(p.OnLoad.Connect([this](AdType type, std::string unit) { OnAdLoaded(type, unit); }));
    adapterConnections_.push_back(p.OnClick.Connect(withPlacement(&AdsController::OnAdClicked, "a click")));
    adapterConnections_.push_back(p.OnShow.Connect(withPlacement(&AdsController::OnAdOpen, "an open")));
    adapterConnections_.push_back(p.OnClose.Connect(withPlacement(&AdsController::OnAdClose, "a close")));
    adapterConnections_.push_back(p.OnEarnReward.Connect(withPlacement(&AdsController::OnAdReward, "a reward")));
    adapterConnections_.push_back(p.OnPaid.Connect(
        [this](AdType type, std::string, Revenue revenue) { OnAdPaid(CurrentPlacement(type), revenue); }));
    adapterConnections_.push_back(p.OnInitialize.Connect([this] { OnAdapterReady(); }));
}

void AdsController::OnAdapterReady() {
    placements_.ResetCurrent(adProvider_->InitializedAdTypes());
    OnInitialized.Invoke();
    isInitialized_ = true;
    RequestAll();
}

std::string AdsController::GetAndroidAdvertiserId() {
    engine::AdvertisingIdInfo info;
    if (auto* service = engine::Services().Find<engine::AdMediationService>()) {
        info = service->ReadAdvertisingId();
    } else {
        info.error = "the advertising-id service is not available";
    }
    const std::string id = info.available ? info.id : std::string();
    if (!info.available) engine::Log::Warning("OnAdGetAdvertisingId  error: {0}", info.error);
    OnGetAdvertissingId.Invoke(id);
    return id;
}

Placement* AdsController::FindPlacement(const std::string& name) {
    Placement* placement = placements_.Find(name);
    if (!placement) OnGetNullPlacement.Invoke(name);
    return placement;
}

const Placement* AdsController::GetPlacement(const std::string& placement) { return FindPlacement(placement); }

Placement* AdsController::CurrentPlacement(AdType type) {
    Placement* placement = placements_.Current(type);
    if (!placement) OnGetNullCurrentPlacement.Invoke(type);
    return placement;
}

const Placement* AdsController::GetCurrentPlacement(AdType type) { return CurrentPlacement(type); }

Placement* AdsController::Own(const Placement& placement) { return placements_.Own(placement); }

void AdsController::Hide(const Placement& placement) {
    if (isInitialized_ && adProvider_) adProvider_->Hide(placement.type);
}

void AdsController::HideAll() {
    for (const Placement& placement : placements_.All()) Hide(placement);
}

void AdsController::Destroy(const Placement& placement) {
    if (isInitialized_ && adProvider_) adProvider_->Destroy(placement.type);
}

void AdsController::DestroyAll() {
    for (const Placement& placement : placements_.All()) Destroy(placement);
}

void AdsController::ShowMediationDebuger() {
    auto* max = dynamic_cast<Providers::MaxSdkProvider*>(adProvider_);
    if (!max || !max->IsInitialized) {
        engine::Log::Warning("OnAdShowMediationDebuger MAX SDK not initialized yet!");
        return;
    }
    max->ShowMediationDebugger();
}

void AdsController::Awake() { ConfigureFromSettings(); }

void AdsController::Update() {
    if (delayAppOpenTime_ > 0.0f) delayAppOpenTime_ -= engine::Time::DeltaTime();
}

void AdsController::OnApplicationPause(bool paused) {
    if (adProvider_) adProvider_->OnPause(paused);
}

void AdsController::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace SDK::Monetization::Ads
