#pragma once
// Frame time: scaled and unscaled, the time scale and the frame count; and the local wall clock.
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    static float DeltaTime();           // scaled time of this frame
    static float UnscaledDeltaTime();
    static float Elapsed();             // scaled time since start
    static float UnscaledElapsed();
    static float RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();

    static double TimeAsDouble();
    static double RealtimeSinceStartupAsDouble();

    // Driven by the frame loop.
    static void BeginFrame(float unscaledDelta);
    static void Reset();
};

// The local date-time. Real by default; the headless backend and tests install a manual one.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    static void SetSource(std::function<TimePoint()> source);  // empty: the system clock
};

// A wall clock that moves only when told to (frame time, or explicit jumps).
class ManualClock {
public:
    explicit ManualClock(WallClock::TimePoint start) : now_(start) {}
    // A jump that would pass either end of the clock's range stops there, with a warning line; one that
    // is not a number leaves the clock where it is.
    void Advance(std::chrono::duration<double> by);
    WallClock::TimePoint Now() const { return now_; }

private:
    WallClock::TimePoint now_;
};

}  // namespace engine
