// One game event with five parameters, reported through the analytics router once it is up, to the
// event log in the data folder: the router's guards and log line, the analytics and social back-ends,
// their local services and the log's SQLite writes (no fsync per event). Reported as the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Events reported in one frame: the log writes them to its database in one transaction at the frame's end.
constexpr int kEventsPerFrame = 10;

// Runs `step` once per iteration and reports the median of the single runs divided by `perStep`, which
// stays clear of the log's occasional checkpoints.
template <typename Step>
void MedianOf(benchmark::State& state, Step step, int perStep = 1) {
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2] / perStep;
}

void BM_ReportEventWithFiveParameters(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    ScratchFolder folder;
    engine::Engine engine({folder.path(), application::LoadSettings({}).value_or(nlohmann::json::object())});
    auto* router = engine.scene().CreateObject("AnalyticsController")->AddComponent<SDK::Analytics::AnalyticsController>();
    router->Initialize();
    for (int i = 0; i < 6000 && !router->IsInitialized(); ++i) engine.Frame(kStep);
    if (!router->IsInitialized()) {
        state.SkipWithError("the analytics router did not start");
        return;
    }
    const SDK::Analytics::ParameterList parameters = {{"level_number", int32_t{12}},
                                                      {"level_name", std::string("L12")},
                                                      {"attempts", int32_t{3}},
                                                      {"time", 41.5},
                                                      {"reward", true}};
    // Per event, with its share of the frame's write to the database.
    MedianOf(
        state,
        [&] {
            for (int i = 0; i < kEventsPerFrame; ++i) router->ReportEvent("level_end", parameters);
            engine.eventLog().Flush();
        },
        kEventsPerFrame);
}
BENCHMARK(BM_ReportEventWithFiveParameters)->Unit(benchmark::kMicrosecond);

// For comparison: one append to the event log of a settings database, with its share of the frame's write.
void BM_EventLogAppend(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    ScratchFolder folder;
    engine::Engine engine({folder.path(), nlohmann::json::object()});
    const nlohmann::json params = {{"level_number", "12"}, {"level_name", "L12"}, {"attempts", "3"}, {"time", 41.5},
                                   {"reward", "True"}};
    MedianOf(
        state,
        [&] {
            for (int i = 0; i < kEventsPerFrame; ++i) engine.eventLog().Append({"analytics", "event", "level_end", params});
            engine.eventLog().Flush();
        },
        kEventsPerFrame);
}
BENCHMARK(BM_EventLogAppend)->Unit(benchmark::kMicrosecond);

}  // namespace
