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

#include "app/Autoplay.h"
#include "HeadlessGame.h"

namespace {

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
