// Cost of one frame of the engine's own passes: 1,000 scene objects with an updating component and
// 1,000 timed sequences waiting on scaled time.
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { transform().localEulerAngles.z += 90.0f * engine::Time::DeltaTime(); }
};

engine::Routine Ticker(int* ticks) {
    while (true) {
        co_await engine::WaitForSeconds(0.25f);
        ++*ticks;
    }
}

void BM_FrameWith1000ObjectsAnd1000Sequences(benchmark::State& state) {
    engine::Time::Reset();
    engine::Scene scene;
    int ticks = 0;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* object = scene.CreateObject("object");
        auto* spinner = object->AddComponent<Spinner>();
        spinner->StartCoroutine(Ticker(&ticks));
    }
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0f / 60.0f);
        scene.Update();
        scene.EndOfFrame();
    }
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWith1000ObjectsAnd1000Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
