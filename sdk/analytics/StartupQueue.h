#pragma once
// The reports that come before the analytics router is up, in order and bounded: the gameplay
// back-end's calls go out as soon as that back-end is up, the router's own events once the router is.
#include <deque>
#include <functional>
#include <string>

#include "sdk/analytics/EventParameters.h"

namespace SDK::Analytics {

namespace Controllers {
class GAController;
}

// A report that came before the router was up, replayed in order once it is.
struct DelayedEvent {
    std::string key;
    EventParameters parameters;
    bool autoEvent = false;
    // Set for a design, progression or resource event: the call waiting for the gameplay back-end.
    std::function<void(Controllers::GAController&)> gameplay;
};

class StartupQueue {
public:
    // At `limit` reports (at least one) the oldest goes, with a warning, to make room.
    void Push(DelayedEvent event, int limit);
    // The waiting gameplay calls go to the back-end, which takes later ones at once; the rest stay.
    void FlushGameplay(Controllers::GAController& gameplay);
    bool GameplayReady() const { return gameplayReady_; }
    // Empties the queue.
    std::deque<DelayedEvent> TakeAll();
    const std::deque<DelayedEvent>& Events() const { return events_; }

private:
    std::deque<DelayedEvent> events_;
    bool gameplayReady_ = false;
};

}  // namespace SDK::Analytics
