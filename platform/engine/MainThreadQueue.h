#pragma once
// Callbacks posted from services and worker threads, run on the main thread when the frame loop drains
// the queue (paused or not). Each names its owner: a callback whose owner is gone is dropped, not run.
// Each runs guarded, so one failing callback cannot stop the others.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Expires when its owner's Lifetime ends.
using OwnerToken = std::weak_ptr<const void>;

// Held by whatever posts callbacks for itself; ends with its holder.
class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<char>()) {}
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new owner
    Lifetime& operator=(const Lifetime&) { return *this; }
    OwnerToken Token() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

class MainThreadQueue {
public:
    void Post(OwnerToken owner, std::function<void()> callback);
    // Runs what was posted before the call; callbacks posted while draining wait for the next drain.
    void Drain();
    std::size_t Pending() const;

private:
    struct Posted {
        OwnerToken owner;
        std::function<void()> callback;
    };
    mutable std::mutex mutex_;
    std::vector<Posted> pending_;
};

}  // namespace engine
