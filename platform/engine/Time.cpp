#include "platform/engine/Time.h"

namespace engine {
namespace {

struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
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
    s.delta = unscaledDelta * s.scale;
    s.elapsed += s.delta;
    s.unscaledElapsed += unscaledDelta;
    ++s.frames;
}

void Time::Reset() { State() = TimeState{}; }

WallClock::TimePoint WallClock::Now() {
    auto& source = ClockSource();
    return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(std::function<TimePoint()> source) { ClockSource() = std::move(source); }

}  // namespace engine
