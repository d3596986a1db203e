#pragma once
// All advertising goes through this one component: placements by name, pacing and gating, the
// provider adapter and the ad lifecycle.
//
// Placement events pass the placement by const reference: it is the record of the configured list,
// so subscribers may compare addresses to tell placements apart. OnPaid passes a pointer because the
// format of a paid impression may have no current placement.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"
#include "sdk/SDKController.h"
#include "sdk/ads/AdAdapterLink.h"
#include "sdk/ads/AdDiagnosticKeys.h"
#include "sdk/ads/AdFormatFilter.h"
#include "sdk/ads/AdPacing.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdWaits.h"
#include "sdk/ads/AppOpenWindow.h"
#include "sdk/ads/PlacementTable.h"

namespace SDK::Analytics {
class AnalyticsController;
}

namespace SDK::Monetization::Ads {

class AdProvider;

class AdsController : public SDKController {
public:
    enum class Provider { None = 0, AdMob = 1, Ironsource = 2, CleverAds = 3, ApplovinMAX = 4 };

    using DateTime = Placement::DateTime;
    using IsReadyCallback = std::function<void(bool isReady)>;
    using SuccessCallback = std::function<void(bool success)>;
    using SuccessAndRewardedCallback = std::function<void(bool success, bool rewarded)>;

    static constexpr const char* kRemoveAdsKey = "AdsControllerRemoveAds";

    AdsController();
    ~AdsController() override;

    // The single instance, set by Initialize; null before and once it is destroyed.
    static AdsController* Instance();

    // Authoring: sets the advertising switches from the "ads" settings section.
    static void ApplySDK(const nlohmann::json& adsSettings);

    // The configured values from an "ads" settings section; a bad value keeps its default, with a
    // warning line.
    void Configure(const nlohmann::json& adsSettings);

    // Configured.
    Provider provider = Provider::None;
    bool isTest = false;
    bool initializeOnSetConsent = false;
    Settings applovin;
    Settings applovin_ios;
    int appOpenAdDelay = 0;
    int interstitialDelay = 0;
    int rewardedDelay = 0;
    int interstitialAfterRewardedDelay = 0;
    int interstitialAfterAppOpenDelay = 0;
    // Upper bound of a show-and-wait, in seconds of real time, for a service that never answers.
    float showWaitTimeout = 120.0f;

    // Events.
    engine::OwnedEvent<AdsController> OnInitialized;
    engine::OwnedEvent<AdsController, AdType, std::string> OnError;
    engine::OwnedEvent<AdsController, AdType> OnLoaded;
    engine::OwnedEvent<AdsController, const Placement&> OnClick;
    engine::OwnedEvent<AdsController, const Placement&> OnOpen;
    engine::OwnedEvent<AdsController, const Placement&> OnClose;
    engine::OwnedEvent<AdsController, const Placement&> OnRewarded;
    engine::OwnedEvent<AdsController, const Placement&> OnRewardedFailed;
    engine::OwnedEvent<AdsController, const Placement*, const Revenue&> OnPaid;
    engine::OwnedEvent<AdsController, std::string> OnGetNullPlacement;
    engine::OwnedEvent<AdsController, AdType> OnGetNullCurrentPlacement;
    engine::OwnedEvent<AdsController, std::string> OnGetAdvertissingId;

    // Properties.
    const std::string& AdvertisingId() const { return advertisingId_; }
    void SetAdvertisingId(std::string id) { advertisingId_ = std::move(id); }
    const std::vector<Placement>& Placements() const { return placements_.All(); }
    DateTime LastAppOpenAdWatch() const { return pacing_.LastAppOpenAdWatch(); }
    DateTime LastInterstitialShow() const { return pacing_.LastInterstitialShow(); }
    DateTime LastRewardedShow() const { return pacing_.LastRewardedShow(); }
    void SetLastAppOpenAdWatch(DateTime at) { pacing_.SetLastAppOpenAdWatch(at); }
    void SetLastInterstitialShow(DateTime at) { pacing_.SetLastInterstitialShow(at); }
    void SetLastRewardedShow(DateTime at) { pacing_.SetLastRewardedShow(at); }
    bool RemoveAds() const { return removeAds_; }
    void SetRemoveAds(bool value);
    bool IsInitialized() const { return isInitialized_; }
    void SetIsInitialized(bool value) { isInitialized_ = value; }
    bool IsAppOpenDelayed() const;
    const std::vector<AdType>& EnabledAd() const { return formats_.Enabled(); }
    const std::vector<AdType>& SkipAdTypes() const { return formats_.Skipped(); }
    float DelayAppOpenTime() const { return appOpenWindow_.RemainingSeconds(); }
    bool InitialAppOpenShow() const { return appOpenWindow_.FirstAppOpenShown(); }
    AdProvider* adProvider() const { return link_.Adapter(); }

    // The adapter's unit id of the format; "" (with a warning) before the adapter exists.
    std::string GetAdUnit(AdType adType) const;

    // Pacing and gating.
    bool IsReady(const Placement& placement) const;
    bool IsReady(const std::string& placement);
    bool IsEnabled(AdType adType) const;
    void EnableAd(AdType adType, bool enable);
    bool Skip(const Placement& placement) const;
    void SkipAd(std::vector<AdType> types);
    bool IsDelayed(const Placement& placement) const;
    void SetAppOpenDelay(int delay) { appOpenAdDelay = delay; }
    void SetInterstitialDelay(int delay) { interstitialDelay = delay; }
    void SetRewardedDelay(int delay) { rewardedDelay = delay; }
    void SetInterstitialAfterRewardedDelay(int delay) { interstitialAfterRewardedDelay = delay; }
    void SetInterstitialAfterAppOpenDelay(int delay) { interstitialAfterAppOpenDelay = delay; }
    void DropDelay(AdType adType);
    bool IsRemovedAds(const Placement& placement) const;

    // Lifecycle.
    // The analytics router that receives the diagnostic keys; handed before Initialize, and none means
    // none are written.
    void UseAnalytics(Analytics::AnalyticsController* analytics);
    void SetConsent(bool consent) { link_.SetConsent(consent); }
    void Initialize();
    std::string GetAndroidAdvertiserId();
    // The configured record, or null (with a warning and OnGetNullPlacement).
    const Placement* GetPlacement(const std::string& placement);
    // The placement of the latest request or show of the format, or null (with OnGetNullCurrentPlacement).
    const Placement* GetCurrentPlacement(AdType type);

    void Request(const Placement& placement);
    void Request(const std::string& placement);
    // Requests and waits, once a frame, until the placement is ready or `timeout` seconds of game
    // time have passed; a newer call replaces a running wait, whose callback is then never called.
    void Request(const std::string& placement, float timeout, IsReadyCallback isReady);
    void RequestAll();

    // Hands the ad over and forgets it; the callback reports the hand-over, not the end of the ad.
    void Show(const std::string& placement);
    void Show(const Placement& placement, std::function<void()> callback);
    // Shows and waits for the outcome; a newer call replaces a running wait, whose callback is then
    // never called.
    void Show(const std::string& placement, SuccessCallback success);
    void Show(const std::string& placement, SuccessAndRewardedCallback successAndRewarded);

    void Hide(const Placement& placement);
    void HideAll();
    void Destroy(const Placement& placement);
    void DestroyAll();
    void ShowMediationDebuger();

protected:
    // The configured values come from the "ads" section of the settings, as a scene's would.
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    friend class AdAdapterLink;  // hands the adapter's events to the reactions below

    // Replaces the configured list; refused (with a warning) once Initialize has run, because the
    // records are handed out by reference.
    void SetPlacements(std::vector<Placement> placements);
    // The configured record the caller means: the same record, or the one of the same name and type.
    Placement* Own(const Placement& placement);
    Placement* FindPlacement(const std::string& name);
    Placement* CurrentPlacement(AdType type);
    // Show's hand-over, through the gate and the app-open window; the callback only once handed over.
    void HandOver(Placement& placement, const std::function<void()>& callback);

    void OnAdapterReady();

    void OnAdError(AdType adType, const std::string& adUnit, const std::string& errorMessage);
    void OnAdLoaded(AdType adType, const std::string& adUnit);
    void OnAdOpen(Placement& placement);
    void OnAdClicked(Placement& placement);
    void OnAdClose(Placement& placement);
    void OnAdReward(Placement& placement);
    void OnAdPaid(const Placement* placement, const Revenue& revenue);

    std::string advertisingId_;
    PlacementTable placements_;
    AppOpenWindow appOpenWindow_;
    AdPacing pacing_;
    bool removeAds_ = false;
    AdFormatFilter formats_;
    AdWaits waits_;
    AdAdapterLink link_;
    AdDiagnosticKeys diagnosticKeys_;
    bool isInitialized_ = false;
};

const char* ProviderName(AdsController::Provider provider);
// The provider by member name or number; None, with a warning, for anything else or when absent.
AdsController::Provider ProviderSetting(const nlohmann::json& adsSettings);

}  // namespace SDK::Monetization::Ads
