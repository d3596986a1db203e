#pragma once
// The one entry point for analytics in the SDK layer: it starts the analytics back-ends and connects the
// advertising and purchase controllers. Its parts do the rest: ReportDispatcher queues, guards and routes
// the reports, AdEventReporter and RevenueReporter turn ads and purchases into reports, RouterSettings
// reads its settings.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"
#include "sdk/SDKController.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/AnalyticsBackends.h"
#include "sdk/analytics/AnalyticsTypes.h"
#include "sdk/analytics/EventParameters.h"
#include "sdk/analytics/ReportDispatcher.h"
#include "sdk/analytics/RevenueEvent.h"
#include "sdk/analytics/RevenueReporter.h"
#include "sdk/analytics/StartupQueue.h"
#include "sdk/analytics/remoteconfig/RemoteConfigValue.h"

namespace SDK::Analytics {

class AnalyticsController : public SDKController {
public:
    using DelayedEvent = Analytics::DelayedEvent;

    // The single instance, set by Initialize; null before and once it is destroyed.
    static AnalyticsController* Instance();

    // ---- Settings, from the "analytics" settings section when the router is created ----
    bool DebugKeys = false;
    bool handleEventsBeforeInitialization = true;
    // Back-end selection for the build; read only by ApplySDK.
    bool firebase = false;
    bool facebook = false;
    bool appMetrica = false;
    bool appsFlyer = false;
    bool gameAnalytics = false;
    bool gameAnalytics_ilrd = true;
    bool velmora = false;
    bool autoReportAdRevenue = true;
    bool autoReportIAPRevenue = true;
    bool enableCustomGameAnalytics = false;
    // {"key": ..., "value": ...} entries, in registration order.
    std::vector<RemoteConfig::RemoteConfigValue> remoteConfigDefaults;
    std::string appsFlyerDevKey;
    std::string appsFlyerAppID;
    std::string appsFlyerUWPAppID;
    std::string appsFlyerMacOSAppID;
    bool appsFlyerIsDebug = false;
    bool appsFlyerGetConversionData = false;
    // Upper bound of each start-up wait, in seconds of real time; a back-end that is not up by then is
    // left behind with an error line.
    float startupTimeoutSeconds = 30.0f;
    // The most reports kept before start-up; the oldest one goes, with a warning, to make room.
    int delayedEventsLimit = 1000;

    // ---- Revenue auto-reporting: its settings and handlers, defined in AnalyticsControllerRevenue.cpp ----
    using RevenueEvent = Analytics::RevenueEvent;

    // From the "analytics" settings section when the router is made.
    bool supressConversionWindowEvents = RevenueFlagSetting("supressConversionWindowEvents");
    bool admobFirebaseLinked = RevenueFlagSetting("admobFirebaseLinked");
    bool autoReportRevenueConverter = RevenueFlagSetting("autoReportRevenueConverter");
    std::vector<RevenueEvent> adRevenueKeys = RevenueKeysSetting("adRevenueKeys");
    std::vector<RevenueEvent> iapRevenueKeys = RevenueKeysSetting("iapRevenueKeys");

    // Handler of the advertising controller's OnPaid: one automatic event per ad revenue key. An absent
    // placement prints as "null".
    void AutoReportAdRevenue(const Monetization::Ads::Placement* placement, const Monetization::Ads::Revenue& revenue);
    // Handler of the purchase controller's OnPurchase: one automatic event per purchase revenue key and
    // the business event, once per store transaction (a purchase delivered again reports nothing).
    void AutoReportIAPRevenue(const Monetization::IAP::Product* product, bool purchased);
    // Authoring: replaces both key tables with the SDK's defaults.
    void AddDefaultRevenueKeys();
    // The distinct currencies of the ad keys in order of first appearance, then those of the purchase keys.
    std::vector<Currency> RevenueCurrencies() const;

    // Game events may not use these while revenue is reported automatically.
    static constexpr std::array<const char*, 4> reservedRevenueEvents = {"ads_revenue", "iap_revenue", "app_revenue",
                                                                         "ad_impression"};

    const std::vector<RemoteConfig::RemoteConfigValue>& RemoteConfigDefaults() const { return remoteConfigDefaults; }
    const std::string& AppsFlyerDevKey() const { return appsFlyerDevKey; }
    const std::string& AppsFlyerAppID() const { return appsFlyerAppID; }
    const std::string& AppsFlyerUWPAppID() const { return appsFlyerUWPAppID; }
    const std::string& AppsFlyerMacOSAppID() const { return appsFlyerMacOSAppID; }
    bool AppsFlyerIsDebug() const { return appsFlyerIsDebug; }
    bool AppsFlyerGetConversionData() const { return appsFlyerGetConversionData; }

    // ---- Start-up ----
    // The advertising and purchase controllers whose notifications, paid impressions and purchases
    // this router reports; handed when they are made, before or after Initialize. Null is none.
    void ReportOn(Monetization::Ads::AdsController* ads, Monetization::IAP::IAPController* iap);
    // Starts the back-ends one after another on this object; again while still starting, it starts over
    // with the back-ends it already has.
    void Initialize();
    bool IsInitialized() const { return isInitialized_; }
    bool IsFetchedRemoteConfig() const { return isFetchedRemoteConfig_; }
    engine::OwnedEvent<AnalyticsController> OnInitialize;
    engine::OwnedEvent<AnalyticsController> OnFetchRemoteConfig;

    // The back-ends, each null until its step of the start-up.
    Controllers::FirebaseController* FirebaseController() const { return backends_.Firebase(); }
    Controllers::FacebookController* FacebookController() const { return backends_.Facebook(); }
    Controllers::AppsFlyerController* AppsFlyerController() const { return backends_.AppsFlyer(); }
    Controllers::GAController* GameAnalyticsController() const { return backends_.GameAnalytics(); }

    const std::deque<DelayedEvent>& DelayedEvents() const { return reports_.Queued(); }

    // The ad-type names of the automatic ad events ("ad_" + name + "_run", ...); absent until the router
    // is connected to the advertising controller.
    std::optional<std::map<Monetization::Ads::AdType, std::string>> debugAdEventKeys;

    // ---- Reports ----
    void ReportEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportAutoEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportEvent(bool autoEvent, const std::string& key, EventParameters parameters);
    void ReportDesignEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportDesignEvent(const std::string& key, float value, EventParameters parameters = std::nullopt);
    void ReportResourceEvent(ResourceFlowType flow, const std::string& currency, float amount, const std::string& itemType,
                             const std::string& itemId, EventParameters parameters = std::nullopt);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression, int score);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                                int score);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                                const std::string& progression3);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                                const std::string& progression3, int score);
    // Custom keys are not queued: before start-up they are lost with a warning.
    void SetCustomKey(const std::string& key, const std::string& value, bool log = false);

    // ---- Remote configuration ----
    // The first declared value of that key, or null with a warning.
    const RemoteConfig::RemoteConfigValue* GetRemoteConfigValueByKey(const std::string& key) const;
    // The live value of a declared key, as bool, int32_t, double or std::string: the type its default
    // has, or a RemoteConfigError. Before the defaults are registered with the service, the default.
    template <typename T>
    T GetRemoteConfigValue(const std::string& key) const {
        static_assert(kReadable<T>, "remote values are read as bool, int32_t, double or std::string");
        return std::get<T>(ReadRemoteConfig(key, RemoteConfig::TypedValue(std::in_place_type<T>)));
    }
    template <typename T>
    T GetRemoteConfigValue(const RemoteConfig::RemoteConfigValue& value) const {
        static_assert(kReadable<T>, "remote values are read as bool, int32_t, double or std::string");
        return std::get<T>(ReadRemoteConfig(value, RemoteConfig::TypedValue(std::in_place_type<T>)));
    }

    // Authoring: sets the analytics switches from the "analytics" settings section.
    static void ApplySDK(const nlohmann::json& analyticsSettings);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <typename T>
    static constexpr bool kReadable = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                                      std::is_same_v<T, double> || std::is_same_v<T, std::string>;

    // `requested` holds an empty value of the type asked for; the answer has the same type.
    RemoteConfig::TypedValue ReadRemoteConfig(const std::string& key, const RemoteConfig::TypedValue& requested) const;
    RemoteConfig::TypedValue ReadRemoteConfig(const RemoteConfig::RemoteConfigValue& value,
                                              const RemoteConfig::TypedValue& requested) const;

    engine::Routine InitializationSequence();
    void CompleteInitialization();
    // Subscribes to the handed controllers, in place of any subscriptions before.
    void ConnectControllers();
    void ConnectAds(Monetization::Ads::AdsController& ads);
    // The revenue settings, read as the router is made.
    static bool RevenueFlagSetting(const char* name);
    static std::vector<RevenueEvent> RevenueKeysSetting(const char* name);

    bool isInitialized_ = false;
    bool isFetchedRemoteConfig_ = false;
    engine::RoutineHandle sequence_;
    AnalyticsBackends backends_{*this};
    Handed<Monetization::Ads::AdsController> ads_;
    Handed<Monetization::IAP::IAPController> iap_;
    AdEventReporter adEvents_{*this};
    RevenueReporter revenue_{*this};
    ReportDispatcher reports_{*this, adEvents_};
};

}  // namespace SDK::Analytics
