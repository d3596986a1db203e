/*
 * Decides for each report whether it is sent, queued or dropped, from the router's state and
 * settings at that moment. General events wait for the whole router to be initialized, while
 * gameplay calls wait only for their own back-end, yet both share one queue and one limit. The
 * guard against names taken by automatic reports applies to general events only.
 */
#include "sdk/analytics/ReportDispatcher.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "sdk/analytics/AdEventReporter.h"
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
    // With one int32_t parameter level = 3, the key "level_up" gives "Report event: level_up (
    // level = 3  )"; the double spaces come from the padding around each piece.
    for (const auto& [name, value] : *parameters) line += " " + name + " = " + ParameterText(value) + " ";
    return line + " )";
}

}  // namespace

void ReportDispatcher::Report(bool autoEvent, const std::string& key, EventParameters parameters) {
    if (!router_.IsInitialized()) {
        if (router_.handleEventsBeforeInitialization) {
            // The autoEvent flag is stored with the event because the guard below has not judged
            // it yet; the empty last member means there is no gameplay call.
            queue_.Push({key, std::move(parameters), autoEvent, {}}, router_.delayedEventsLimit);
        } else {
            engine::Log::Warning(kNotInitialized);
        }
        return;
    }
    if (!autoEvent && IsGuarded(key)) return;
    // The parameters are passed on without a move because the second back-end and the log line
    // still need them. A missing back-end is skipped, and the line is logged even when neither is
    // there.
    if (auto* firebase = router_.FirebaseController()) firebase->ReportEvent(key, parameters);
    if (auto* facebook = router_.FacebookController()) facebook->ReportEvent(key, parameters);
    engine::Log::Info(ReportLine(key, parameters));
}

bool ReportDispatcher::IsGuarded(const std::string& key) const {
    if (adEvents_.IsAdEventKey(key)) {
        engine::Log::Warning("Analytics Prevent duplicate debug Ad key " + key + "!");
        return true;
    }
    const auto& reserved = AnalyticsController::reservedRevenueEvents;
    const bool isReserved = std::find(reserved.begin(), reserved.end(), key) != reserved.end();
    // Either switch protects all four names: with only purchase reporting on, a game event
    // "ads_revenue" is still dropped. The ad-event keys above are refused whatever the switches
    // say.
    if (isReserved && (router_.autoReportAdRevenue || router_.autoReportIAPRevenue)) {
        engine::Log::Warning("Analytics Prevent duplicate " + key + " with auto report enabled!");
        return true;
    }
    return false;
}

void ReportDispatcher::ToGameplay(const std::string& name, std::function<void(Controllers::GAController&)> call) {
    // Readiness comes from the queue, not from IsInitialized, so gameplay calls can go out while
    // other back-ends are still starting. The dereference below relies on ready meaning that the
    // controller exists.
    if (queue_.GameplayReady()) {
        call(*router_.GameAnalyticsController());
        return;
    }
    if (!router_.handleEventsBeforeInitialization) {
        engine::Log::Warning(kNotInitialized);
        return;
    }
    // No parameters are stored beside the call, since the closure already carries its own.
    queue_.Push({name, std::nullopt, false, std::move(call)}, router_.delayedEventsLimit);
}

void ReportDispatcher::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    if (!router_.IsInitialized()) {
        engine::Log::Warning(kNotInitialized);
        return;
    }
    if (auto* firebase = router_.FirebaseController()) firebase->SetCustomKey(key, value, log);
}

}  // namespace SDK::Analytics
