#pragma once
// The game controller's reports, sent where the interface sends its own (InterfaceAnalytics).
#include "gameplay/GameReports.h"

class AnalyticsReports final : public GameReports {
public:
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void ReportEvent(const std::string& name, const nlohmann::json& parameters) override;
    void ReportDesignEvent(const std::string& name, const nlohmann::json& parameters) override;
    void ReportProgressionEvent(const std::string& status, const std::string& progression1,
                                const std::string& progression2, const std::string& progression3) override;
};
