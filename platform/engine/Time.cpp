/*
 * Keeps the frame clock and the wall clock's source in function-local statics, shared by the whole
 * process and not locked. BeginFrame advances the frame clock, and the Time getters return what it
 * left, so their values stand still until its next call. WallClock::Now asks the installed source,
 * or the system clock when there is none. A ManualClock holds its own time and affects WallClock
 * only through a source that reads it.
 */
#include "platform/engine/Time.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace engine {
namespace {

struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    // The totals are summed in double, because a growing float sum would lose the small frame
    // steps; the float getters round only the result.
    double elapsed = 0.0;
    double unscaledElapsed = 0.0;
    float scale = 1.0f;
    int64_t frames = 0;
};

TimeState& State() {
    static TimeState state;
    return state;
}

std::function<WallClock::TimePoint()>& ClockSource() {
    static std::function<WallClock::TimePoint()> source;
    return source;
}

}  // namespace

float Time::DeltaTime() { return State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
float Time::Elapsed() { return static_cast<float>(State().elapsed); }
float Time::UnscaledElapsed() { return static_cast<float>(State().unscaledElapsed); }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().unscaledElapsed); }
float Time::TimeScale() { return State().scale; }
void Time::SetTimeScale(float scale) { State().scale = scale < 0.0f ? 0.0f : scale; }
int64_t Time::FrameCount() { return State().frames; }
double Time::TimeAsDouble() { return State().elapsed; }
double Time::RealtimeSinceStartupAsDouble() { return State().unscaledElapsed; }

void Time::BeginFrame(float unscaledDelta) {
    TimeState& s = State();
    s.unscaledDelta = unscaledDelta;
    // The scale is read here, so a change made during a frame counts from the next BeginFrame. A
    // frame of 0.02 at scale 0.5 adds 0.01 to elapsed and 0.02 to unscaledElapsed.
    s.delta = unscaledDelta * s.scale;
    s.elapsed += s.delta;
    s.unscaledElapsed += unscaledDelta;
    ++s.frames;
}

// This also puts the time scale back to 1; the wall clock's source stays.
void Time::Reset() { State() = TimeState{}; }

WallClock::TimePoint WallClock::Now() {
    auto& source = ClockSource();
    return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(std::function<TimePoint()> source) { ClockSource() = std::move(source); }

void ManualClock::Advance(std::chrono::duration<double> by) {
    using Ticks = WallClock::TimePoint::duration;
    // A century short of the ends of the clock's type, so that code adding a span to "now" stays within it.
    constexpr auto kMargin = std::chrono::duration_cast<Ticks>(std::chrono::years(100));
    constexpr auto kLatest = WallClock::TimePoint::max() - kMargin;
    constexpr auto kEarliest = WallClock::TimePoint::min() + kMargin;

    const double ticks = std::chrono::duration<double, Ticks::period>(by).count();
    if (std::isnan(ticks)) {
        Log::Warning("Wall clock: a jump of {0} s is not a time; the clock stays", by.count());
        return;
    }
    // Tested in floating point: a long jump's tick count does not fit the clock's integer.
    const double target = static_cast<double>(now_.time_since_epoch().count()) + ticks;
    if (target > static_cast<double>(kLatest.time_since_epoch().count()) ||
        target < static_cast<double>(kEarliest.time_since_epoch().count())) {
        const auto bound = ticks > 0 ? kLatest : kEarliest;
        // A clock already standing at the bound stays silent, so repeated jumps past the end warn
        // once.
        if (now_ != bound) {
            Log::Warning("Wall clock: a jump of {0} s passes the {1} of the clock's range; the clock stops there",
                         by.count(), ticks > 0 ? "end" : "start");
        }
        now_ = bound;
        return;
    }
    // A jump below 2^62 ticks fits the integer and is added as one, which keeps low digits that
    // target may have lost to rounding in double. A longer jump might not fit, but its target
    // does, as the range test above has shown.
    if (std::fabs(ticks) < 0x1p62) {
        now_ += Ticks(static_cast<Ticks::rep>(ticks));
    } else {
        now_ = WallClock::TimePoint(Ticks(static_cast<Ticks::rep>(target)));
    }
}

}  // namespace engine
