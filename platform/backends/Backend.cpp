#include "platform/backends/Backend.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// Up to where the system clock's nanoseconds reach (the year 2262).
constexpr double kLatestStartSeconds = 9.0e9;

// "/clock/start" (seconds since 1970, UTC) when the settings give it, so that a replay sees the same
// dates; the system's time otherwise.
WallClock::TimePoint FrameClockStart() {
    const double start = Setting<double>("/clock/start", std::numeric_limits<double>::quiet_NaN());
    if (start >= 0.0 && start <= kLatestStartSeconds) {
        return WallClock::TimePoint(std::chrono::duration_cast<WallClock::TimePoint::duration>(
            std::chrono::duration<double>(start)));
    }
    if (!std::isnan(start)) Log::Warning("Setting /clock/start {0} is out of range; the clock starts now", start);
    return std::chrono::system_clock::now();
}

}  // namespace

Backend::Backend(Engine& engine, float step)
    : engine_(engine), step_(step > 0.0f ? step : 1.0f / 60.0f), clock_(FrameClockStart()) {
    WallClock::SetSource([this] { return clock_.Now(); });
}

Backend::~Backend() { WallClock::SetSource(nullptr); }

void Backend::SetPointer(bool held, Vector2 screenPosition) {
    held_ = held;
    position_ = screenPosition;
}

void Backend::Step() {
    if (!closed_ && StopRequested()) Close();
    if (closed_) return;
    Input::BeginFrame(held_, position_);
    RunFrame(step_);
    clock_.Advance(std::chrono::duration<double>(step_));
    ++frames_;
}

void Backend::Steps(int frames) {
    for (int i = 0; i < frames && !closed_; ++i) Step();
}

void Backend::FollowSystemClock() { WallClock::SetSource(nullptr); }

}  // namespace engine
