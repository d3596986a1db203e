#include "platform/engine/MainThreadQueue.h"

#include "platform/engine/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& callback : batch) {
        try {
            callback();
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
