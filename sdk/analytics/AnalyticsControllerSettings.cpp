/*
 * Applies the /analytics section of the settings to the controller's fields. ApplySettings reads
 * plain values straight into their fields, passes the remote config defaults through
 * DefaultsMember, and checks the two numeric limits before taking them over. Bad input is logged
 * and does not stop the rest of the section from being read, unless the section itself is not an
 * object.
 */
#include "platform/engine/Log.h"
#include "platform/services/SettingsSection.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Analytics {
namespace {

// An absent member returns the fallback unchanged, a member that is not a list returns nothing,
// and a list replaces the fallback entirely, even if none of its entries can be read.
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
        // The object check must come first, as value() throws on other types. A missing member
        // comes back as null, which is not a string, so it is turned down just like one of the
        // wrong type.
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
    const engine::SettingsSection section(s, "/analytics");
    section.Read("DebugKeys", DebugKeys);
    section.Read("handleEventsBeforeInitialization", handleEventsBeforeInitialization);
    section.Read("firebase", firebase);
    section.Read("facebook", facebook);
    section.Read("appMetrica", appMetrica);
    section.Read("appsFlyer", appsFlyer);
    section.Read("gameAnalytics", gameAnalytics);
    section.Read("gameAnalytics_ilrd", gameAnalytics_ilrd);
    section.Read("velmora", velmora);
    section.Read("autoReportAdRevenue", autoReportAdRevenue);
    section.Read("autoReportIAPRevenue", autoReportIAPRevenue);
    section.Read("enableCustomGameAnalytics", enableCustomGameAnalytics);
    // The current list is moved in as the fallback and comes back as it was when the section does
    // not mention it.
    remoteConfigDefaults = DefaultsMember(s, std::move(remoteConfigDefaults));
    section.Read("appsFlyerDevKey", appsFlyerDevKey);
    section.Read("appsFlyerAppID", appsFlyerAppID);
    section.Read("appsFlyerUWPAppID", appsFlyerUWPAppID);
    section.Read("appsFlyerMacOSAppID", appsFlyerMacOSAppID);
    section.Read("appsFlyerIsDebug", appsFlyerIsDebug);
    section.Read("appsFlyerGetConversionData", appsFlyerGetConversionData);

    // Read into a local copy so that a value of 0 or below never reaches the field, which then
    // keeps what it had.
    float timeout = startupTimeoutSeconds;
    section.Read("startupTimeoutSeconds", timeout);
    if (timeout > 0.0f) {
        startupTimeoutSeconds = timeout;
    } else {
        engine::Log::Warning("Setting /analytics/startupTimeoutSeconds must be above 0; using {0}", startupTimeoutSeconds);
    }
    // Checked the same way: the queue of early events needs room for at least one, so 0 leaves the
    // current limit in place.
    int limit = delayedEventsLimit;
    section.Read("delayedEventsLimit", limit);
    if (limit >= 1) {
        delayedEventsLimit = limit;
    } else {
        engine::Log::Warning("Setting /analytics/delayedEventsLimit must be at least 1; using {0}", delayedEventsLimit);
    }
    // Revenue reporting reads its own settings of the section here.
}

}  // namespace SDK::Analytics
