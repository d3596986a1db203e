// The game scene on the headless backend, game logic only (nothing is drawn):
//  - one frame while the finger draws a stroke on the first level, reported as the median frame time;
//  - the autoplay, which solves levels one after another through the real input path, in levels per
//    second of wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Autoplay.h"
#include "app/GameProbe.h"
#include "app/ScenarioRunner.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "ScratchFolder.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A fresh install of the game, started headless and through the start view up to its first level.
class HeadlessGame {
public:
    HeadlessGame() {
        engine::Log::SetConsoleEnabled(false);
        engine::Screen::SetSize(540, 960);
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineOptions{folder_.path() / "data", application::LoadSettings({}).value_or(nlohmann::json::object())});
        application::RegisterScenes(engine_->scenes());
        backend_ = std::make_unique<engine::HeadlessBackend>(*engine_, kStep);
        runner_ = std::make_unique<ScenarioRunner>(*engine_, *backend_);
        engine_->scenes().LoadScene(0);
        backend_->Step();
        runner_->Tap("PlayButton");
        for (int i = 0; i < 600 && !LevelInPlay(); ++i) backend_->Step();
    }

    bool LevelInPlay() const {
        const GameProbe& probe = GameProbe::Instance();
        return probe.currentLevel && !probe.currentLevel().empty();
    }
    engine::HeadlessBackend& backend() { return *backend_; }
    ScenarioRunner& runner() { return *runner_; }

    engine::Vector2 ToScreen(engine::Vector2 world) const {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {s.x, s.y};
    }

private:
    ScratchFolder folder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::unique_ptr<ScenarioRunner> runner_;
};

// The finger circles inside the first level's triangle, clear of its corner points, so the level is never
// solved; every few seconds it lifts and the failed stroke is judged.
void BM_GameFrameDuringStroke(benchmark::State& state) {
    HeadlessGame game;
    if (!game.LevelInPlay()) {
        state.SkipWithError("the game scene opened no level");
        return;
    }
    constexpr int kFramesPerStroke = 240;
    std::vector<double> frameMicros;
    frameMicros.reserve(1 << 20);
    int frame = 0;
    for (auto _ : state) {
        const float angle = static_cast<float>(frame) * 0.05f;
        const bool held = frame % kFramesPerStroke != kFramesPerStroke - 1;
        game.backend().SetPointer(held, game.ToScreen({0.35f * std::cos(angle), -0.4f + 0.35f * std::sin(angle)}));
        const auto start = std::chrono::steady_clock::now();
        game.backend().Step();
        frameMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++frame;
    }
    std::nth_element(frameMicros.begin(), frameMicros.begin() + frameMicros.size() / 2, frameMicros.end());
    state.counters["median_us"] = frameMicros.empty() ? 0.0 : frameMicros[frameMicros.size() / 2];
}
BENCHMARK(BM_GameFrameDuringStroke)->Unit(benchmark::kMicrosecond);

void BM_AutoplayThroughput(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    int solved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<HeadlessGame>();
        state.ResumeTiming();
        if (!Autoplay(game->runner(), game->backend(), levels)) {
            state.SkipWithError("the autoplay did not solve every level");
            break;
        }
        solved += levels;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["levels_per_second"] = benchmark::Counter(solved, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayThroughput)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
