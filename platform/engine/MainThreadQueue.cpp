/*
 * Collects callbacks under a mutex and runs them in posting order from Drain, outside that mutex.
 */
#include "platform/engine/MainThreadQueue.h"

#include "platform/engine/Log.h"

namespace engine {

void MainThreadQueue::Post(OwnerToken owner, std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(owner), std::move(callback)});
}

void MainThreadQueue::Drain() {
    std::vector<Posted> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch and releasing the lock first lets a callback call Post or Pending
        // without deadlock, and keeps posting threads from waiting while callbacks run.
        batch.swap(pending_);
    }
    for (Posted& posted : batch) {
        const auto owner = posted.owner.lock();  // keeps the token alive while its callback runs
        if (!owner) continue;
        try {
            posted.callback();
        } catch (const std::exception& e) {
            Log::Error("A main-thread callback failed: {0}", e.what());
        } catch (...) {
            Log::Error("A main-thread callback failed");
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
