/*
 * Turns the analytics settings section into define symbols, one per row of a fixed table, and logs
 * the state of the two revenue switches. Flag supplies each value and falls back to the row's
 * default when the setting is absent or not a boolean.
 */
#include <array>

#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Analytics {
namespace {

struct SwitchRow {
    const char* symbol;
    const char* setting;  // null: always on
    bool fallback;        // the setting's value on a new router
};

// The fallbacks must agree with the defaults of the matching AnalyticsController fields. The array
// size must follow the row count: a size too large would add a row with a null symbol.
constexpr std::array<SwitchRow, 11> kSwitches = {{
    {"SDK_AUTO_REPORT_AD_REVENUE", "autoReportAdRevenue", true},
    {"SDK_AUTO_REPORT_IAP_REVENUE", "autoReportIAPRevenue", true},
    {"SDK_ANALYTICS", nullptr, true},
    {"SDK_ANALYTICS_FIREBASE", "firebase", false},
    {"SDK_ANALYTICS_FACEBOOK", "facebook", false},
    {"SDK_ANALYTICS_APPMETRICA", "appMetrica", false},
    {"SDK_ANALYTICS_APPSFLYER", "appsFlyer", false},
    {"SDK_ANALYTICS_GAMEANALYTICS", "gameAnalytics", false},
    {"SDK_ANALYTICS_GAMEANALYTICS_ILRD", "gameAnalytics_ilrd", true},
    {"SDK_ANALYTICS_VELMORA", "velmora", false},
    {"SDK_ANALYTICS_CONVERT_AUTO_REVENUE", "autoReportRevenueConverter", false},
}};

bool Flag(const nlohmann::json& settings, const char* name, bool fallback) {
    if (!settings.is_object() || !settings.contains(name)) return fallback;
    // Nothing is converted: "firebase": 1 gives a warning and false.
    if (!settings[name].is_boolean()) {
        engine::Log::Warning("Setting /analytics/{0} is not a boolean; using {1}", name, fallback);
        return fallback;
    }
    return settings[name].get<bool>();
}

const char* EnabledText(bool enabled) { return enabled ? "enabled" : "disabled"; }

}  // namespace

void AnalyticsController::ApplySDK(const nlohmann::json& analyticsSettings) {
    for (const SwitchRow& row : kSwitches) {
        // A null setting must be caught before Flag, which needs a real name. False is passed on
        // too, not skipped.
        SetDefineSymbols(row.symbol, !row.setting || Flag(analyticsSettings, row.setting, row.fallback));
    }
    // The fallback true here repeats the table's, so both must change together.
    engine::Log::Info("Ad auto report revenue {0}!", EnabledText(Flag(analyticsSettings, "autoReportAdRevenue", true)));
    engine::Log::Info("IAP auto report revenue {0}!", EnabledText(Flag(analyticsSettings, "autoReportIAPRevenue", true)));
}

}  // namespace SDK::Analytics
