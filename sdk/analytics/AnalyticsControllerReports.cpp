/*
 * Turns the router's public report calls into work for ReportDispatcher. General events go to
 * Report with a flag that tells automatic ones from game ones. Design, resource and progression
 * reports are instead wrapped as closures for the gameplay back-end, each with a name to wait
 * under, because they may have to be held until that back-end is up.
 */
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/gameanalytics/GAController.h"

namespace SDK::Analytics {
namespace {

// The gameplay back-end's progression event with these arguments, waiting under the first progression.
template <typename... Rest>
void ReportProgression(ReportDispatcher& reports, ProgressionStatus status, const std::string& progression,
                       const Rest&... rest) {
    // The closure captures by copy, the strings behind the reference parameters included, since it
    // may run long after the caller's arguments are gone. For example Start, "World1", "Level3",
    // 250 waits under "World1" and later calls ReportProgressionEvent with the same four arguments
    // in that order.
    reports.ToGameplay(progression, [=](Controllers::GAController& ga) {
        ga.ReportProgressionEvent(status, progression, rest...);
    });
}

}  // namespace

void AnalyticsController::ReportEvent(const std::string& key, EventParameters parameters) {
    reports_.Report(false, key, std::move(parameters));
}

void AnalyticsController::ReportAutoEvent(const std::string& key, EventParameters parameters) {
    // The true flag skips the dispatcher's guard, which lets automatic reports use reserved names
    // such as "ads_revenue" that a game event may not.
    reports_.Report(true, key, std::move(parameters));
}

void AnalyticsController::ReportEvent(bool autoEvent, const std::string& key, EventParameters parameters) {
    reports_.Report(autoEvent, key, std::move(parameters));
}

void AnalyticsController::ReportDesignEvent(const std::string& key, EventParameters parameters) {
    // A design event without a value is sent as 0, so it reaches the back-end exactly like one
    // reported with an explicit 0.
    ReportDesignEvent(key, 0.0f, std::move(parameters));
}

void AnalyticsController::ReportDesignEvent(const std::string& key, float value, EventParameters parameters) {
    reports_.ToGameplay(key, [=](Controllers::GAController& ga) { ga.ReportDesignEvent(key, value, parameters); });
}

void AnalyticsController::ReportResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                              const std::string& itemType, const std::string& itemId,
                                              EventParameters parameters) {
    // The item id is only the name in the queue; the back-end receives all six values from the
    // closure.
    reports_.ToGameplay(itemId, [=](Controllers::GAController& ga) {
        ga.ReportResourceEvent(flow, currency, amount, itemType, itemId, parameters);
    });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression) {
    ReportProgression(reports_, status, progression);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression, int score) {
    // The score travels as one more argument, which selects the back-end's overload with a score;
    // the versions without one pass nothing rather than 0.
    ReportProgression(reports_, status, progression, score);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2) {
    ReportProgression(reports_, status, progression1, progression2);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, int score) {
    ReportProgression(reports_, status, progression1, progression2, score);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, const std::string& progression3) {
    ReportProgression(reports_, status, progression1, progression2, progression3);
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, const std::string& progression3,
                                                 int score) {
    ReportProgression(reports_, status, progression1, progression2, progression3, score);
}

void AnalyticsController::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    reports_.SetCustomKey(key, value, log);
}

}  // namespace SDK::Analytics
