#pragma once
// Where the game controller's analytics go: custom keys, events with their parameters, design events
// and progression events. The game scene plugs in the build's analytics; a controller without one (a
// judging test) sends nothing.
#include <string>

#include <nlohmann/json.hpp>

class GameReports {
public:
    virtual ~GameReports() = default;

    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    // `parameters`: an object of name → value, or null for none.
    virtual void ReportEvent(const std::string& name, const nlohmann::json& parameters) = 0;
    virtual void ReportDesignEvent(const std::string& name, const nlohmann::json& parameters) = 0;
    // `status` "Start" or "Complete"; the three progression names from the widest to the narrowest.
    virtual void ReportProgressionEvent(const std::string& status, const std::string& progression1,
                                        const std::string& progression2, const std::string& progression3) = 0;
};
