#pragma once
// The game controller's reports, handed to the analytics router (its single instance); without one
// they go nowhere.
#include "gameplay/GameReports.h"

class AnalyticsReports final : public GameReports {
public:
    void SetCustomKey(const std::string& key, const std::string& value, bool log) override;
    void ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
    void ReportDesignEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
    void ReportProgressionEvent(SDK::Analytics::ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2, const std::string& progression3) override;
};
