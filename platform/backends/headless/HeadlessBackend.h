#pragma once
// The headless backend: no window, a fixed time step, a scripted pointer and a wall clock that moves
// only with the frames (and when told to), so a run with the same input gives the same state.
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace engine {

class HeadlessBackend {
public:
    HeadlessBackend(Engine& engine, float step);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // The pointer as the next frames will see it (screen pixels, origin bottom-left).
    void SetPointer(bool held, Vector2 screenPosition);
    bool pointerHeld() const { return held_; }
    Vector2 pointerPosition() const { return position_; }

    // One frame of the fixed step; the wall clock moves with it.
    void Step();
    void Steps(int frames);
    // Moves the local date-time forward without running frames.
    void AdvanceClock(double seconds) { clock_.Advance(std::chrono::duration<double>(seconds)); }

    float step() const { return step_; }
    int64_t frames() const { return frames_; }

private:
    Engine& engine_;
    float step_;
    ManualClock clock_;
    bool held_ = false;
    Vector2 position_;
    int64_t frames_ = 0;
};

}  // namespace engine
