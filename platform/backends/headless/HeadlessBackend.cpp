#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/engine/Input.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Engine& engine, float step)
    : engine_(engine), step_(step > 0.0f ? step : 1.0f / 60.0f), clock_(std::chrono::system_clock::now()) {
    WallClock::SetSource([this] { return clock_.Now(); });
}

HeadlessBackend::~HeadlessBackend() { WallClock::SetSource(nullptr); }

void HeadlessBackend::SetPointer(bool held, Vector2 screenPosition) {
    held_ = held;
    position_ = screenPosition;
}

void HeadlessBackend::Step() {
    Input::BeginFrame(held_, position_);
    engine_.Frame(step_);
    clock_.Advance(std::chrono::duration<double>(step_));
    ++frames_;
}

void HeadlessBackend::Steps(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

}  // namespace engine
