/*
 * Copies the "analytics" settings section into the router's public fields. Most values are read
 * straight into their field, the remote-config defaults are rebuilt from the section, and the two
 * numeric limits are checked before they replace the current ones. A section that is not an object
 * changes nothing.
 */
#include "platform/engine/Log.h"
#include "platform/services/SettingsSection.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"

namespace SDK::Analytics {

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
    // The current list is moved into the call and the result assigned back, so the field must not
    // be relied on until the call has returned.
    remoteConfigDefaults = RemoteConfig::DeclaredDefaults(s, std::move(remoteConfigDefaults));
    section.Read("appsFlyerDevKey", appsFlyerDevKey);
    section.Read("appsFlyerAppID", appsFlyerAppID);
    section.Read("appsFlyerUWPAppID", appsFlyerUWPAppID);
    section.Read("appsFlyerMacOSAppID", appsFlyerMacOSAppID);
    section.Read("appsFlyerIsDebug", appsFlyerIsDebug);
    section.Read("appsFlyerGetConversionData", appsFlyerGetConversionData);

    // Reading into a local copy first keeps a rejected number out of the field: 0 or -5 leaves the
    // earlier timeout, 30 unless it was changed, and the warning prints that value.
    float timeout = startupTimeoutSeconds;
    section.Read("startupTimeoutSeconds", timeout);
    if (timeout > 0.0f) {
        startupTimeoutSeconds = timeout;
    } else {
        engine::Log::Warning("Setting /analytics/startupTimeoutSeconds must be above 0; using {0}", startupTimeoutSeconds);
    }
    int limit = delayedEventsLimit;
    section.Read("delayedEventsLimit", limit);
    // The smallest limit accepted is 1, which still leaves room for the newest report; 0 or a
    // negative number keeps the previous limit.
    if (limit >= 1) {
        delayedEventsLimit = limit;
    } else {
        engine::Log::Warning("Setting /analytics/delayedEventsLimit must be at least 1; using {0}", delayedEventsLimit);
    }
    // Revenue reporting reads its own settings of the section here.
}

}  // namespace SDK::Analytics
