/*
 * Resumes coroutine-based sequences and decides when each wait is over. Begin runs a fresh one to
 * its first wait; from then on Step tests the stored wait, or steps the awaited child, and resumes
 * the handle when it may go on. The promise carries the wait, the child and the finished flag
 * between calls.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    // A sequence that throws ends; the others go on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("A timed sequence stopped on an exception: {0}", e.what());
    } catch (...) {
        Log::Error("A timed sequence stopped on an unknown exception");
    }
}

// Returning false lets the parent go on without suspending. Otherwise the child passes from this
// Routine to the parent's promise, whose destructor frees it if the parent is destroyed midway.
bool Routine::await_suspend(Handle parent) noexcept {
    Handle child = Release();
    if (!child) return false;
    if (routine_detail::Begin(child)) {
        child.destroy();
        return false;  // finished at once: the parent goes straight on
    }
    parent.promise().child = child;
    parent.promise().wait = routine_detail::ChildWait{};
    return true;
}

namespace routine_detail {
namespace {

bool WaitIsOver(Wait& wait, const Clocks& clocks) {
    // A small slack keeps accumulated frame times (30 × 1/60) from missing their mark.
    constexpr double kSlack = 1e-9;
    struct Visitor {
        const Clocks& c;
        bool operator()(NextFrameWait&) const { return !c.endOfFrame; }
        bool operator()(EndOfFrameWait&) const { return c.endOfFrame; }
        bool operator()(ScaledTimeWait& w) const { return !c.endOfFrame && c.scaledTime + kSlack >= w.until; }
        bool operator()(RealTimeWait& w) const { return !c.endOfFrame && c.realTime + kSlack >= w.until; }
        bool operator()(PredicateWait& w) const { return !c.endOfFrame && w.ready && w.ready(); }
        bool operator()(ChildWait&) const { return false; }
    };
    return std::visit(Visitor{clocks}, wait);
}

}  // namespace

bool Begin(Routine::Handle handle) {
    handle.resume();
    return handle.promise().finished;
}

bool Step(Routine::Handle handle, const Clocks& clocks) {
    auto& promise = handle.promise();
    if (promise.finished) return true;
    if (promise.child) {
        // The nested routine is stepped first. When it finishes, its parent goes on in the same
        // pass, not a frame later.
        if (!Step(promise.child, clocks)) return false;
        promise.child.destroy();
        promise.child = nullptr;
    } else if (!WaitIsOver(promise.wait, clocks)) {
        return false;
    }
    // Reset before resuming, because the awaiter reached next stores its own wait during the
    // resume.
    promise.wait = NextFrameWait{};
    handle.resume();
    return promise.finished;
}

}  // namespace routine_detail

RoutineAwaiter<routine_detail::ScaledTimeWait> WaitForSeconds(float seconds) {
    // The deadline is fixed at this call, not at co_await: 0.5 seconds asked for at time 2.0 ends
    // at 2.5.
    return {{Time::TimeAsDouble() + seconds}};
}

RoutineAwaiter<routine_detail::RealTimeWait> WaitForSecondsRealtime(float seconds) {
    return {{Time::RealtimeSinceStartupAsDouble() + seconds}};
}

}  // namespace engine
