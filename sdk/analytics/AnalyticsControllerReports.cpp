#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/gameanalytics/GAController.h"

namespace SDK::Analytics {

void AnalyticsController::ReportEvent(const std::string& key, EventParameters parameters) {
    reports_.Report(false, key, std::move(parameters));
}

void AnalyticsController::ReportAutoEvent(const std::string& key, EventParameters parameters) {
    reports_.Report(true, key, std::move(parameters));
}

void AnalyticsController::ReportEvent(bool autoEvent, const std::string& key, EventParameters parameters) {
    reports_.Report(autoEvent, key, std::move(parameters));
}

void AnalyticsController::ReportDesignEvent(const std::string& key, EventParameters parameters) {
    ReportDesignEvent(key, 0.0f, std::move(parameters));
}

void AnalyticsController::ReportDesignEvent(const std::string& key, float value, EventParameters parameters) {
    reports_.ToGameplay(key, [=](Controllers::GAController& ga) { ga.ReportDesignEvent(key, value, parameters); });
}

void AnalyticsController::ReportResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                              const std::string& itemType, const std::string& itemId,
                                              EventParameters parameters) {
    reports_.ToGameplay(itemId, [=](Controllers::GAController& ga) {
        ga.ReportResourceEvent(flow, currency, amount, itemType, itemId, parameters);
    });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression) {
    reports_.ReportProgression(status, progression);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression, int score) {
    reports_.ReportProgression(status, progression, score);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2) {
    reports_.ReportProgression(status, progression1, progression2);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, int score) {
    reports_.ReportProgression(status, progression1, progression2, score);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, const std::string& progression3) {
    reports_.ReportProgression(status, progression1, progression2, progression3);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, const std::string& progression3,
                                                 int score) {
    reports_.ReportProgression(status, progression1, progression2, progression3, score);
}

void AnalyticsController::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    reports_.SetCustomKey(key, value, log);
}

}  // namespace SDK::Analytics
