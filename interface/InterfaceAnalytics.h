#pragma once
// What the game reports to analytics, in one place until the analytics router carries it: custom keys,
// events with their parameters, design events and progression events. The custom keys are logged ones
// (they also reach crash reports).
#include <string>

#include <nlohmann/json.hpp>

struct InterfaceAnalytics {
    static void SetCustomKey(const std::string& key, const std::string& value);
    // An event without parameters.
    static void ReportEvent(const std::string& name);
    // `parameters`: an object of name → value, or null for none.
    static void ReportEvent(const std::string& name, const nlohmann::json& parameters);
    static void ReportDesignEvent(const std::string& name, const nlohmann::json& parameters);
    // `status` "Start" or "Complete"; the three progression names from the widest to the narrowest.
    static void ReportProgressionEvent(const std::string& status, const std::string& progression1,
                                       const std::string& progression2, const std::string& progression3);
};
