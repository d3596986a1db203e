#pragma once
// A fresh scene with reset time, stepped with a fixed frame time, for engine and gameplay tests.
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace testsupport {

class TestWorld {
public:
    explicit TestWorld(float step = 1.0f / 60.0f) : step_(step) { engine::Time::Reset(); }
    ~TestWorld() { engine::Time::Reset(); }

    engine::Scene& scene() { return scene_; }

    void Frame() {
        engine::Time::BeginFrame(step_);
        scene_.Update();
        scene_.EndOfFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until the scaled clock has moved on by at least the given seconds.
    void Seconds(float seconds) {
        const double until = engine::Time::TimeAsDouble() + seconds;
        while (engine::Time::TimeAsDouble() + 1e-9 < until) Frame();
    }

private:
    float step_;
    engine::Scene scene_;
};

}  // namespace testsupport
