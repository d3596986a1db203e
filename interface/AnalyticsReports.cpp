#include "interface/AnalyticsReports.h"

#include "interface/InterfaceAnalytics.h"

void AnalyticsReports::SetCustomKey(const std::string& key, const std::string& value) {
    InterfaceAnalytics::SetCustomKey(key, value);
}

void AnalyticsReports::ReportEvent(const std::string& name, const nlohmann::json& parameters) {
    InterfaceAnalytics::ReportEvent(name, parameters);
}

void AnalyticsReports::ReportDesignEvent(const std::string& name, const nlohmann::json& parameters) {
    InterfaceAnalytics::ReportDesignEvent(name, parameters);
}

void AnalyticsReports::ReportProgressionEvent(const std::string& status, const std::string& progression1,
                                              const std::string& progression2, const std::string& progression3) {
    InterfaceAnalytics::ReportProgressionEvent(status, progression1, progression2, progression3);
}
