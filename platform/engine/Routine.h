#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Blink(Image* image) { while (true) { co_await WaitForSeconds(0.5f); ... } }
//   StartCoroutine(Blink(image));
//
// A routine runs at once up to its first wait. The frame loop resumes it when the wait is over.
// A stopped routine's frame is destroyed at once (or, if it is the one running, as soon as it
// suspends) and is never resumed again, so cleanup belongs in destructors of its locals.
// Take coroutine parameters by value and never write a capturing lambda as a coroutine.
// g++ 12 destroys temporaries that have destructors inside a co_await expression twice, so a
// predicate capturing such values goes into a named awaiter first:
//   auto ready = WaitUntil([request] { return request->IsDone(); });
//   co_await ready;
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "platform/engine/Coroutine.h"

namespace engine {

class Routine;

namespace routine_detail {

struct NextFrameWait {};
struct EndOfFrameWait {};
struct ScaledTimeWait { double until; };
struct RealTimeWait { double until; };
struct PredicateWait { std::function<bool()> ready; };
struct ChildWait {};

using Wait = std::variant<NextFrameWait, EndOfFrameWait, ScaledTimeWait, RealTimeWait, PredicateWait, ChildWait>;

}  // namespace routine_detail

class Routine {
public:
    struct promise_type {
        routine_detail::Wait wait = routine_detail::NextFrameWait{};
        co::coroutine_handle<promise_type> child;  // a nested routine awaited by this one
        bool finished = false;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().finished; }
    Handle Release() { return std::exchange(handle_, nullptr); }

    // Awaiting a routine runs it as a nested step: the caller goes on when it has finished.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Resumes the routine if its wait is over; returns true when it has finished. Used by the scheduler.
namespace routine_detail {
struct Clocks {
    double scaledTime;
    double realTime;
    bool endOfFrame;  // true in the end-of-frame pass, false in the update pass
};
bool Step(Routine::Handle handle, const Clocks& clocks);
// Runs a fresh routine up to its first wait; returns true if it finished right away.
bool Begin(Routine::Handle handle);
}  // namespace routine_detail

template <typename WaitT>
struct RoutineAwaiter {
    WaitT wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Waits N seconds of scaled game time.
RoutineAwaiter<routine_detail::ScaledTimeWait> WaitForSeconds(float seconds);
// Waits N seconds of unscaled real time.
RoutineAwaiter<routine_detail::RealTimeWait> WaitForSecondsRealtime(float seconds);
// Waits until the next frame's update.
inline RoutineAwaiter<routine_detail::NextFrameWait> NextFrame() { return {}; }
// Waits until the end of this frame, after drawing.
inline RoutineAwaiter<routine_detail::EndOfFrameWait> EndOfFrame() { return {}; }
// Waits until the condition holds; tested once a frame.
inline RoutineAwaiter<routine_detail::PredicateWait> WaitUntil(std::function<bool()> condition) {
    return {{std::move(condition)}};
}
inline RoutineAwaiter<routine_detail::PredicateWait> WaitWhile(std::function<bool()> condition) {
    return {{[c = std::move(condition)] { return !c(); }}};
}
// Waits until an asynchronous operation (a web request, a scene load, a review flow) is done; it
// resumes on the main thread like every routine. Safe to write inside co_await (see above).
template <typename Operation>
RoutineAwaiter<routine_detail::PredicateWait> WaitFor(std::shared_ptr<Operation> operation) {
    return WaitUntil([operation] { return !operation || operation->IsDone(); });
}

// Identifies a started routine so it can be stopped.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
