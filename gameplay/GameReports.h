#pragma once
// Where the game controller's analytics go: custom keys, events with their parameters, design events
// and progression events. The game scene plugs in the build's analytics; a controller without one (a
// judging test) sends nothing.
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/analytics/AnalyticsTypes.h"

class GameReports {
public:
    virtual ~GameReports() = default;

    // `log`: the key is also written to the log.
    virtual void SetCustomKey(const std::string& key, const std::string& value, bool log) = 0;
    // `parameters`: an object of name → value in the order they are to be sent, or null for none.
    virtual void ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters) = 0;
    virtual void ReportDesignEvent(const std::string& name, const nlohmann::ordered_json& parameters) = 0;
    // The three progression names from the widest to the narrowest.
    virtual void ReportProgressionEvent(SDK::Analytics::ProgressionStatus status, const std::string& progression1,
                                        const std::string& progression2, const std::string& progression3) = 0;
};
