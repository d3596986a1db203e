/*
 * Fills the router's public setting fields from one JSON object. Plain switches and texts are
 * described by tables that pair a setting name with a pointer to the router's field, and one loop
 * reads them all; the two numbers with a limit go through a checked read. The fields' values from
 * before the call serve as the defaults, so they must be set by then.
 */
#include "sdk/analytics/RouterSettings.h"

#include <span>
#include <string>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/services/SettingsSection.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"

namespace SDK::Analytics {
namespace {

using Router = AnalyticsController;

// A setting taken as it is, under its field's name.
struct PlainSetting {
    const char* name;
    // Which alternative is held decides the type the setting is read as; a field of another type
    // needs a new alternative here.
    std::variant<bool Router::*, std::string Router::*> field;
};

// A new switch needs only a row here. The text must match the name in the settings exactly, as
// nothing ties it to the field beside it.
constexpr PlainSetting kSwitches[] = {
    {"DebugKeys", &Router::DebugKeys},
    {"handleEventsBeforeInitialization", &Router::handleEventsBeforeInitialization},
    {"firebase", &Router::firebase},           {"facebook", &Router::facebook},
    {"appMetrica", &Router::appMetrica},       {"appsFlyer", &Router::appsFlyer},
    {"gameAnalytics", &Router::gameAnalytics}, {"gameAnalytics_ilrd", &Router::gameAnalytics_ilrd},
    {"velmora", &Router::velmora},             {"autoReportAdRevenue", &Router::autoReportAdRevenue},
    {"autoReportIAPRevenue", &Router::autoReportIAPRevenue},
    {"enableCustomGameAnalytics", &Router::enableCustomGameAnalytics},
};

constexpr PlainSetting kAppsFlyerSettings[] = {
    {"appsFlyerDevKey", &Router::appsFlyerDevKey},     {"appsFlyerAppID", &Router::appsFlyerAppID},
    {"appsFlyerUWPAppID", &Router::appsFlyerUWPAppID}, {"appsFlyerMacOSAppID", &Router::appsFlyerMacOSAppID},
    {"appsFlyerIsDebug", &Router::appsFlyerIsDebug},
    {"appsFlyerGetConversionData", &Router::appsFlyerGetConversionData},
};

void ReadPlain(const engine::SettingsSection& section, Router& router, std::span<const PlainSetting> settings) {
    for (const PlainSetting& setting : settings) {
        // The visit recovers the member's real type, so Read is called with a bool& or a
        // std::string& of the router itself.
        std::visit([&](auto field) { section.Read(setting.name, router.*field); }, setting.field);
    }
}

// A number `allowed` takes; another keeps the field's value, with a warning saying what it must be.
template <typename T, typename Allowed>
void ReadChecked(const engine::SettingsSection& section, const char* name, T& field, Allowed allowed,
                 const char* rule) {
    // Read into a copy, so a refused value never touches the field: with a startupTimeoutSeconds
    // of -5 the field keeps its earlier value, which the warning then prints.
    T read = field;
    section.Read(name, read);
    if (allowed(read)) {
        field = read;
    } else {
        engine::Log::Warning("Setting {0}/{1} must be {2}; using {3}", section.path(), name, rule, field);
    }
}

}  // namespace

void ReadRouterSettings(Router& router, const nlohmann::json& analyticsSettings) {
    if (!analyticsSettings.is_object()) {
        engine::Log::Warning("Setting /analytics is not an object; the router keeps its defaults");
        return;
    }
    const engine::SettingsSection section(analyticsSettings, "/analytics");
    ReadPlain(section, router, kSwitches);
    // The current defaults are moved into the call and the result takes their place.
    router.remoteConfigDefaults =
        RemoteConfig::DeclaredDefaults(analyticsSettings, std::move(router.remoteConfigDefaults));
    ReadPlain(section, router, kAppsFlyerSettings);
    ReadChecked(section, "startupTimeoutSeconds", router.startupTimeoutSeconds, [](float t) { return t > 0.0f; },
                "above 0");
    ReadChecked(section, "delayedEventsLimit", router.delayedEventsLimit, [](int limit) { return limit >= 1; },
                "at least 1");
}

}  // namespace SDK::Analytics
