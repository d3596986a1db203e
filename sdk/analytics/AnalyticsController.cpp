#include "sdk/analytics/AnalyticsController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/SDKTools.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/RouterSettings.h"
#include "sdk/analytics/facebook/FacebookController.h"
#include "sdk/analytics/firebase/FirebaseController.h"
#include "sdk/analytics/gameanalytics/GAController.h"
#include "sdk/purchases/IAPController.h"

namespace SDK::Analytics {
namespace {

AnalyticsController* g_instance = nullptr;

}  // namespace

AnalyticsController* AnalyticsController::Instance() { return g_instance; }

void AnalyticsController::Awake() {
    if (!engine::Engine::Running()) return;
    const nlohmann::json& settings = engine::Engine::Get().settings();
    if (settings.is_object() && settings.contains("analytics")) ReadRouterSettings(*this, settings["analytics"]);
}

void AnalyticsController::OnDestroy() {
    // The test keeps a router that is destroyed late from clearing the pointer to another one that
    // has since called Initialize.
    if (g_instance == this) g_instance = nullptr;
}

void AnalyticsController::Initialize() {
    g_instance = this;
    // The revenue keys' target currencies go to the currency converters on every call.
    revenue_.InitializeConverters();
    if (isInitialized_) return;
    if (sequence_) StopCoroutine(sequence_);
    sequence_ = StartCoroutine(InitializationSequence());
}

engine::Routine AnalyticsController::InitializationSequence() {
    backends_.StartFirebase([this] {
        isFetchedRemoteConfig_ = true;
        OnFetchRemoteConfig.Invoke();
    });
    co_await AnalyticsBackends::WaitForStartup(
        "FirebaseController", [this] { return FirebaseController()->IsInitialized(); }, startupTimeoutSeconds);
    backends_.StartFacebook();
    co_await AnalyticsBackends::WaitForStartup(
        "FacebookController", [this] { return FacebookController()->IsInitialized(); }, startupTimeoutSeconds);
    backends_.StartAppsFlyerAndGameAnalytics(ads_.get());
    co_await AnalyticsBackends::WaitForStartup(
        "GAController", [this] { return GameAnalyticsController()->IsInitialized(); }, startupTimeoutSeconds);
    {
        // What listeners store as the router comes up (the start-up reports' pending list, cleared) and
        // the queued events it replays reach the disk in one commit: neither lost nor sent twice.
        engine::SettingsStore::WriteGroup replay(engine::Prefs());
        reports_.FlushGameplay(*GameAnalyticsController());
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

void AnalyticsController::ReportOn(Monetization::Ads::AdsController* ads, Monetization::IAP::IAPController* iap) {
    ads_ = Handed<Monetization::Ads::AdsController>(ads);
    iap_ = Handed<Monetization::IAP::IAPController>(iap);
    // The gameplay back-end reports the ad lifecycle from the start; the router itself once it is up.
    if (auto* gameplay = GameAnalyticsController(); gameplay && ads) gameplay->ListenTo(*ads);
    if (isInitialized_) ConnectControllers();
}

void AnalyticsController::ConnectControllers() {
    if (auto* ads = ads_.get()) ConnectAds(*ads);
    // Here purchases become revenue reports.
    if (auto* iap = iap_.get()) revenue_.ListenTo(*iap);
}

void AnalyticsController::CompleteInitialization() {
    isInitialized_ = true;
    OnInitialize.Invoke();
    for (DelayedEvent& event : reports_.TakeQueued()) ReportEvent(event.autoEvent, event.key, std::move(event.parameters));
}

// The advertising controller's notifications become automatic ad events, and its paid impressions
// revenue reports.
void AnalyticsController::ConnectAds(Monetization::Ads::AdsController& ads) {
    adEvents_.ListenTo(ads);
    revenue_.ListenTo(ads);
}

}  // namespace SDK::Analytics
