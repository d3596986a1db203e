#include "interface/AnalyticsReports.h"

#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/EventParametersJson.h"

using SDK::Analytics::AnalyticsController;
using SDK::Analytics::ParametersFromJson;

void AnalyticsReports::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->SetCustomKey(key, value, log);
}

void AnalyticsReports::ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->ReportEvent(name, ParametersFromJson(parameters));
    }
}

void AnalyticsReports::ReportDesignEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->ReportDesignEvent(name, ParametersFromJson(parameters));
    }
}

void AnalyticsReports::ReportProgressionEvent(SDK::Analytics::ProgressionStatus status, const std::string& progression1,
                                              const std::string& progression2, const std::string& progression3) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->ReportProgressionEvent(status, progression1, progression2, progression3);
    }
}
