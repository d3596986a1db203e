#include "sdk/analytics/AnalyticsController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/SDKTools.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/appsflyer/AppsFlyerController.h"
#include "sdk/analytics/facebook/FacebookController.h"
#include "sdk/analytics/firebase/FirebaseController.h"
#include "sdk/analytics/gameanalytics/GAController.h"
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"
#include "sdk/purchases/IAPController.h"

namespace SDK::Analytics {
namespace {

AnalyticsController* g_instance = nullptr;

// The back-end of that type on the router's object: the one there, or a new one.
template <typename T>
T* Companion(engine::GameObject& object) {
    if (T* existing = object.GetComponent<T>()) return existing;
    return object.AddComponent<T>();
}

}  // namespace

AnalyticsController* AnalyticsController::Instance() { return g_instance; }

void AnalyticsController::Awake() {
    if (!engine::Engine::Running()) return;
    const nlohmann::json& settings = engine::Engine::Get().settings();
    if (settings.is_object() && settings.contains("analytics")) ApplySettings(settings["analytics"]);
}

void AnalyticsController::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void AnalyticsController::Initialize() {
    g_instance = this;
    // Revenue reporting hands the revenue keys' target currencies to the currency converters here, on
    // every call.
    InitializeRevenueConverters();
    if (isInitialized_) return;
    if (sequence_) StopCoroutine(sequence_);
    sequence_ = StartCoroutine(InitializationSequence());
}

engine::Routine AnalyticsController::InitializationSequence() {
    StartFirebase();
    co_await WaitForStartup("FirebaseController", [this] { return firebase_->IsInitialized(); });
    StartFacebook();
    co_await WaitForStartup("FacebookController", [this] { return facebook_->IsInitialized(); });
    StartAppsFlyerAndGameAnalytics();
    co_await WaitForStartup("GAController", [this] { return gameAnalytics_->IsInitialized(); });
    {
        // What listeners store as the router comes up (the start-up reports' pending list, cleared) and
        // the queued events it replays reach the disk in one commit: neither lost nor sent twice.
        engine::SettingsStore::WriteGroup replay(engine::Prefs());
        startupQueue_.FlushGameplay(*gameAnalytics_);
        CompleteInitialization();
    }

    ConnectControllers();
    if (DebugKeys) {
        const std::string prefix = SDKTools::packageName;
        SetCustomKey(prefix + "_Version", SDKTools::version, true);
        SetCustomKey(prefix + "_ADS_AutoReportRevenue", engine::BoolText(autoReportAdRevenue), true);
        SetCustomKey(prefix + "_IAP_AutoReportRevenue", engine::BoolText(autoReportIAPRevenue), true);
    }
    co_await engine::NextFrame();
}

engine::Routine AnalyticsController::WaitForStartup(std::string what, std::function<bool()> ready) {
    const double deadline = engine::Time::RealtimeSinceStartupAsDouble() + startupTimeoutSeconds;
    auto upOrLate = engine::WaitUntil(
        [ready, deadline] { return ready() || engine::Time::RealtimeSinceStartupAsDouble() >= deadline; });
    co_await upOrLate;
    if (!ready()) {
        engine::Log::Error("Analytics {0} is not up after {1} s; going on without it", what, startupTimeoutSeconds);
    }
}

void AnalyticsController::ReportOn(Monetization::Ads::AdsController* ads, Monetization::IAP::IAPController* iap) {
    ads_ = Handed<Monetization::Ads::AdsController>(ads);
    iap_ = Handed<Monetization::IAP::IAPController>(iap);
    // The gameplay back-end reports the ad lifecycle from the start; the router itself once it is up.
    if (gameAnalytics_ && ads) gameAnalytics_->ListenTo(*ads);
    if (isInitialized_) ConnectControllers();
}

void AnalyticsController::ConnectControllers() {
    if (auto* ads = ads_.get()) ConnectAds(*ads);
    // Here purchases become revenue reports.
    ListenForPurchaseRevenue(iap_.get());
}

void AnalyticsController::StartFirebase() {
    if (firebase_) return;
    firebase_ = Companion<Controllers::FirebaseController>(gameObject());
    fetchConnection_ = firebase_->OnFetch.Connect([this] {
        isFetchedRemoteConfig_ = true;
        OnFetchRemoteConfig.Invoke();
    });
    const RemoteConfig::Defaults defaults = RemoteConfig::BuildDefaults(remoteConfigDefaults);
    engine::Log::Info(RemoteConfig::DefaultsLogLine(defaults));
    firebase_->Initialize(defaults);
}

void AnalyticsController::StartFacebook() {
    if (facebook_) return;
    facebook_ = Companion<Controllers::FacebookController>(gameObject());
    facebook_->Initialize();
}

void AnalyticsController::StartAppsFlyerAndGameAnalytics() {
    if (!appsFlyer_) {
        appsFlyer_ = Companion<Controllers::AppsFlyerController>(gameObject());
        appsFlyer_->Initialize(appsFlyerDevKey, appsFlyerAppID, appsFlyerUWPAppID, appsFlyerMacOSAppID, appsFlyerIsDebug,
                               appsFlyerGetConversionData);
    }
    if (!gameAnalytics_) {
        gameAnalytics_ = Companion<Controllers::GAController>(gameObject());
        if (auto* ads = ads_.get()) gameAnalytics_->ListenTo(*ads);
        gameAnalytics_->Initialize(enableCustomGameAnalytics);
    }
}

void AnalyticsController::CompleteInitialization() {
    isInitialized_ = true;
    OnInitialize.Invoke();
    for (DelayedEvent& event : startupQueue_.TakeAll()) ReportEvent(event.autoEvent, event.key, std::move(event.parameters));
}

// The advertising controller's notifications become automatic ad events, and its paid impressions
// revenue reports.
void AnalyticsController::ConnectAds(Monetization::Ads::AdsController& ads) {
    using Monetization::Ads::AdType;
    using Monetization::Ads::Placement;
    debugAdEventKeys = std::map<AdType, std::string>{
        {AdType::AppOpen, "app_open"}, {AdType::Banner, "banner"},
        {AdType::Interstitial, "interstitial"}, {AdType::Rewarded, "rewarded"},
        {AdType::RewardedInterstitial, "rewarded_interstitial"}, {AdType::MRec, "mrec"},
    };
    adConnections_.clear();
    adConnections_.push_back(ads.OnLoaded.Connect([this](AdType type) { ReportAdEvent(type, "upload"); }));
    adConnections_.push_back(ads.OnOpen.Connect([this](const Placement& p) { ReportAdEvent(p.type, "run"); }));
    adConnections_.push_back(ads.OnClick.Connect([this](const Placement& p) { ReportAdEvent(p.type, "click"); }));
    adConnections_.push_back(ads.OnClose.Connect([this](const Placement& p) { ReportAdEvent(p.type, "end"); }));
    adConnections_.push_back(ads.OnError.Connect([this](AdType type, const std::string& message) {
        ReportAdEvent(type, "error", ParameterList{{"error", message}});
    }));
    // Here paid impressions become revenue reports.
    ListenForAdRevenue(&ads);
}

void AnalyticsController::ReportAdEvent(Monetization::Ads::AdType type, const char* action, EventParameters parameters) {
    const auto name = debugAdEventKeys->find(type);
    if (name == debugAdEventKeys->end()) return;
    ReportEvent(true, "ad_" + name->second + "_" + action, std::move(parameters));
}

}  // namespace SDK::Analytics
