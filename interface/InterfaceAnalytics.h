#pragma once
// What the interface reports to analytics, in one place: the screen custom keys and the sound switch
// events. The custom keys are logged ones (they also reach crash reports).
#include <string>

struct InterfaceAnalytics {
    static void SetCustomKey(const std::string& key, const std::string& value);
    // An event without parameters.
    static void ReportEvent(const std::string& name);
};
