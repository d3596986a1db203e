#pragma once
// Where each report of the analytics router goes: before start-up into the start-up queue (or lost with
// a warning), a game event on a guarded key nowhere, the rest to its back-ends.
#include <deque>
#include <functional>
#include <string>

#include "sdk/analytics/EventParameters.h"
#include "sdk/analytics/StartupQueue.h"

namespace SDK::Analytics {

class AdEventReporter;
class AnalyticsController;

class ReportDispatcher {
public:
    // Reads the router's state and settings at each report; `adEvents` knows the automatic ad events'
    // keys, which game events may not take.
    ReportDispatcher(AnalyticsController& router, const AdEventReporter& adEvents)
        : router_(router), adEvents_(adEvents) {}

    // To the analytics and social back-ends; only a game event (not `autoEvent`) is guarded.
    void Report(bool autoEvent, const std::string& key, EventParameters parameters);
    // Hands the call to the gameplay back-end once it is up; before, it waits in the queue under `name`.
    void ToGameplay(const std::string& name, std::function<void(Controllers::GAController&)> call);
    // Not queued: before start-up the key is lost with a warning.
    void SetCustomKey(const std::string& key, const std::string& value, bool log);

    // The gameplay back-end is up: its waiting calls go out, later ones at once.
    void FlushGameplay(Controllers::GAController& gameplay) { queue_.FlushGameplay(gameplay); }
    // Empties the queue, for the router to replay once it is up.
    std::deque<DelayedEvent> TakeQueued() { return queue_.TakeAll(); }
    const std::deque<DelayedEvent>& Queued() const { return queue_.Events(); }

private:
    bool IsGuarded(const std::string& key) const;

    AnalyticsController& router_;
    const AdEventReporter& adEvents_;
    StartupQueue queue_;
};

}  // namespace SDK::Analytics
