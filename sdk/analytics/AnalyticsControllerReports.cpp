#include <algorithm>

#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/facebook/FacebookController.h"
#include "sdk/analytics/firebase/FirebaseController.h"
#include "sdk/analytics/gameanalytics/GAController.h"

namespace SDK::Analytics {
namespace {

constexpr const char* kNotInitialized = "Analytics not initialized yet!";

// "Report event: key", with " ( " and a " name = value " piece per parameter and " )" when it has any.
std::string ReportLine(const std::string& key, const EventParameters& parameters) {
    std::string line = "Report event: " + key;
    if (!parameters || parameters->empty()) return line;
    line += " ( ";
    for (const auto& [name, value] : *parameters) line += " " + name + " = " + ParameterText(value) + " ";
    return line + " )";
}

}  // namespace

void AnalyticsController::ReportEvent(const std::string& key, EventParameters parameters) {
    ReportEvent(false, key, std::move(parameters));
}

void AnalyticsController::ReportAutoEvent(const std::string& key, EventParameters parameters) {
    ReportEvent(true, key, std::move(parameters));
}

void AnalyticsController::ReportEvent(bool autoEvent, const std::string& key, EventParameters parameters) {
    if (!isInitialized_) {
        if (handleEventsBeforeInitialization) {
            startupQueue_.Push({key, std::move(parameters), autoEvent, {}}, delayedEventsLimit);
        } else {
            engine::Log::Warning(kNotInitialized);
        }
        return;
    }
    if (!autoEvent && IsGuarded(key)) return;
    if (FirebaseController()) FirebaseController()->ReportEvent(key, parameters);
    if (FacebookController()) FacebookController()->ReportEvent(key, parameters);
    engine::Log::Info(ReportLine(key, parameters));
}

bool AnalyticsController::IsGuarded(const std::string& key) const {
    if (adEvents_.IsAdEventKey(key)) {
        engine::Log::Warning("Analytics Prevent duplicate debug Ad key " + key + "!");
        return true;
    }
    const bool reserved = std::find(reservedRevenueEvents.begin(), reservedRevenueEvents.end(), key) !=
                          reservedRevenueEvents.end();
    if (reserved && (autoReportAdRevenue || autoReportIAPRevenue)) {
        engine::Log::Warning("Analytics Prevent duplicate " + key + " with auto report enabled!");
        return true;
    }
    return false;
}

void AnalyticsController::ToGameplay(const std::string& name, std::function<void(Controllers::GAController&)> call) {
    if (startupQueue_.GameplayReady()) {
        call(*GameAnalyticsController());
        return;
    }
    if (!handleEventsBeforeInitialization) {
        engine::Log::Warning(kNotInitialized);
        return;
    }
    startupQueue_.Push({name, std::nullopt, false, std::move(call)}, delayedEventsLimit);
}

void AnalyticsController::ReportDesignEvent(const std::string& key, EventParameters parameters) {
    ReportDesignEvent(key, 0.0f, std::move(parameters));
}

void AnalyticsController::ReportDesignEvent(const std::string& key, float value, EventParameters parameters) {
    ToGameplay(key, [key, value, parameters](Controllers::GAController& ga) { ga.ReportDesignEvent(key, value, parameters); });
}

void AnalyticsController::ReportResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                              const std::string& itemType, const std::string& itemId,
                                              EventParameters parameters) {
    ToGameplay(itemId, [=](Controllers::GAController& ga) {
        ga.ReportResourceEvent(flow, currency, amount, itemType, itemId, parameters);
    });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression) {
    ToGameplay(progression, [=](Controllers::GAController& ga) { ga.ReportProgressionEvent(status, progression); });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression, int score) {
    ToGameplay(progression, [=](Controllers::GAController& ga) { ga.ReportProgressionEvent(status, progression, score); });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2) {
    ToGameplay(progression1,
               [=](Controllers::GAController& ga) { ga.ReportProgressionEvent(status, progression1, progression2); });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, int score) {
    ToGameplay(progression1, [=](Controllers::GAController& ga) {
        ga.ReportProgressionEvent(status, progression1, progression2, score);
    });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, const std::string& progression3) {
    ToGameplay(progression1, [=](Controllers::GAController& ga) {
        ga.ReportProgressionEvent(status, progression1, progression2, progression3);
    });
}

void AnalyticsController::ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::string& progression2, const std::string& progression3,
                                                 int score) {
    ToGameplay(progression1, [=](Controllers::GAController& ga) {
        ga.ReportProgressionEvent(status, progression1, progression2, progression3, score);
    });
}

void AnalyticsController::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    if (!isInitialized_) {
        engine::Log::Warning(kNotInitialized);
        return;
    }
    if (FirebaseController()) FirebaseController()->SetCustomKey(key, value, log);
}

}  // namespace SDK::Analytics
