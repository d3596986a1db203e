#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Analytics {
namespace {

// A member of the section of type T, or the fallback: absent silently, of another type with a warning.
template <typename T>
T Member(const nlohmann::json& section, const char* name, T fallback) {
    if (!section.contains(name)) return fallback;
    const nlohmann::json& value = section[name];
    const bool fits = std::is_same_v<T, bool>          ? value.is_boolean()
                      : std::is_same_v<T, std::string> ? value.is_string()
                                                       : value.is_number();
    if (!fits) {
        engine::Log::Warning("Setting /analytics/{0} has the wrong type; using the default", name);
        return fallback;
    }
    return value.get<T>();
}

std::vector<RemoteConfig::RemoteConfigValue> DefaultsMember(const nlohmann::json& section,
                                                            std::vector<RemoteConfig::RemoteConfigValue> fallback) {
    if (!section.contains("remoteConfigDefaults")) return fallback;
    const nlohmann::json& list = section["remoteConfigDefaults"];
    if (!list.is_array()) {
        engine::Log::Warning("Setting /analytics/remoteConfigDefaults is not a list; declaring no remote values");
        return {};
    }
    std::vector<RemoteConfig::RemoteConfigValue> declared;
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object() || !entry.value("key", nlohmann::json()).is_string() ||
            !entry.value("value", nlohmann::json()).is_string()) {
            engine::Log::Warning("Setting /analytics/remoteConfigDefaults holds an entry without texts \"key\" and "
                                 "\"value\"; left out: {0}",
                                 entry.dump());
            continue;
        }
        declared.emplace_back(entry["key"].get<std::string>(), entry["value"].get<std::string>());
    }
    return declared;
}

}  // namespace

void AnalyticsController::ApplySettings(const nlohmann::json& analyticsSettings) {
    if (!analyticsSettings.is_object()) {
        engine::Log::Warning("Setting /analytics is not an object; the router keeps its defaults");
        return;
    }
    const nlohmann::json& s = analyticsSettings;
    DebugKeys = Member(s, "DebugKeys", DebugKeys);
    handleEventsBeforeInitialization = Member(s, "handleEventsBeforeInitialization", handleEventsBeforeInitialization);
    firebase = Member(s, "firebase", firebase);
    facebook = Member(s, "facebook", facebook);
    appMetrica = Member(s, "appMetrica", appMetrica);
    appsFlyer = Member(s, "appsFlyer", appsFlyer);
    gameAnalytics = Member(s, "gameAnalytics", gameAnalytics);
    gameAnalytics_ilrd = Member(s, "gameAnalytics_ilrd", gameAnalytics_ilrd);
    velmora = Member(s, "velmora", velmora);
    autoReportAdRevenue = Member(s, "autoReportAdRevenue", autoReportAdRevenue);
    autoReportIAPRevenue = Member(s, "autoReportIAPRevenue", autoReportIAPRevenue);
    enableCustomGameAnalytics = Member(s, "enableCustomGameAnalytics", enableCustomGameAnalytics);
    remoteConfigDefaults = DefaultsMember(s, std::move(remoteConfigDefaults));
    appsFlyerDevKey = Member(s, "appsFlyerDevKey", appsFlyerDevKey);
    appsFlyerAppID = Member(s, "appsFlyerAppID", appsFlyerAppID);
    appsFlyerUWPAppID = Member(s, "appsFlyerUWPAppID", appsFlyerUWPAppID);
    appsFlyerMacOSAppID = Member(s, "appsFlyerMacOSAppID", appsFlyerMacOSAppID);
    appsFlyerIsDebug = Member(s, "appsFlyerIsDebug", appsFlyerIsDebug);
    appsFlyerGetConversionData = Member(s, "appsFlyerGetConversionData", appsFlyerGetConversionData);

    const float timeout = Member(s, "startupTimeoutSeconds", startupTimeoutSeconds);
    if (timeout > 0.0f) {
        startupTimeoutSeconds = timeout;
    } else {
        engine::Log::Warning("Setting /analytics/startupTimeoutSeconds must be above 0; using {0}", startupTimeoutSeconds);
    }
    const int limit = Member(s, "delayedEventsLimit", delayedEventsLimit);
    if (limit >= 1) {
        delayedEventsLimit = limit;
    } else {
        engine::Log::Warning("Setting /analytics/delayedEventsLimit must be at least 1; using {0}", delayedEventsLimit);
    }
    // Revenue reporting reads its own settings of the section here.
}

}  // namespace SDK::Analytics
