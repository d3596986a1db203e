#include "platform/backends/Backend.h"

#include "platform/engine/Input.h"

namespace engine {

Backend::Backend(Engine& engine, float step)
    : engine_(engine), step_(step > 0.0f ? step : 1.0f / 60.0f), clock_(std::chrono::system_clock::now()) {
    WallClock::SetSource([this] { return clock_.Now(); });
}

Backend::~Backend() { WallClock::SetSource(nullptr); }

void Backend::SetPointer(bool held, Vector2 screenPosition) {
    held_ = held;
    position_ = screenPosition;
}

void Backend::Step() {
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
