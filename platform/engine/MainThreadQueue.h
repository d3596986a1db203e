#pragma once
// Callbacks posted from service worker threads, run on the main thread when the frame loop drains
// the queue. Each runs guarded, so one failing callback cannot stop the others.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> callback);
    // Runs what was posted before the call; callbacks posted while draining wait for the next frame.
    void Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
