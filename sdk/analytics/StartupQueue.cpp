/*
 * Holds early reports in a deque: the oldest gives way when it is full, gameplay calls can be
 * taken out first, and the rest leaves in one piece.
 */
#include "sdk/analytics/StartupQueue.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace SDK::Analytics {

void StartupQueue::Push(DelayedEvent event, int limit) {
    // Clamping to one keeps front() off an empty deque when the limit is 0 or negative.
    if (events_.size() >= static_cast<std::size_t>(std::max(limit, 1))) {
        engine::Log::Warning("Analytics queue is full ({0} reports); dropped the oldest, {1}", limit, events_.front().key);
        events_.pop_front();
    }
    events_.push_back(std::move(event));
}

void StartupQueue::FlushGameplay(Controllers::GAController& gameplay) {
    gameplayReady_ = true;
    std::deque<DelayedEvent> plain;
    for (DelayedEvent& event : events_) {
        if (event.gameplay) {
            event.gameplay(gameplay);
        } else {
            plain.push_back(std::move(event));
        }
    }
    events_.swap(plain);
}

std::deque<DelayedEvent> StartupQueue::TakeAll() {
    std::deque<DelayedEvent> taken;
    taken.swap(events_);
    return taken;
}

}  // namespace SDK::Analytics
