// Settings store costs on a real file: a durable write waits for the disk, so times are wall-clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "platform/engine/SettingsStore.h"

namespace {

void DurableSetInt(benchmark::State& state) {
    ScratchFolder folder;
    // Declared after folder, so the store is destroyed first and the directory is removed only
    // afterwards.
    engine::SettingsStore store(folder.path() / "settings.db");
    int32_t value = 0;
    // The increment comes before the write, so the first stored value is 1 and no iteration
    // repeats the value before it.
    for (auto _ : state) store.SetInt("levelIndex", ++value);
}
// Time spent waiting for the disk is not CPU time, hence the real-time clock; of the five
// repetitions only the aggregates are displayed.
BENCHMARK(DurableSetInt)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void GetInt(benchmark::State& state) {
    ScratchFolder folder;
    engine::SettingsStore store(folder.path() / "settings.db");
    // Written once outside the timed loop, so the key exists and the loop measures reads alone.
    store.SetInt("levelIndex", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("levelIndex"));
}
BENCHMARK(GetInt)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void DurableSetLevelRecord(benchmark::State& state) {
    ScratchFolder folder;
    engine::SettingsStore store(folder.path() / "settings.db");
    int attempts = 0;
    for (auto _ : state) {
        // The remainder keeps attempts to one digit, so every record has the same length: the
        // ninth write stores 9, the tenth 0.
        store.SetString("level_L17", R"({"id":"L17","attempts":)" + std::to_string(++attempts % 10) +
                                         R"(,"time":0.0,"completed":true})");
    }
}
BENCHMARK(DurableSetLevelRecord)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

// What a solve stores: its level record and both counters in one write group, one durable commit.
void DurableSolveGroup(benchmark::State& state) {
    ScratchFolder folder;
    engine::SettingsStore store(folder.path() / "settings.db");
    int solved = 0;
    for (auto _ : state) {
        // The group is scoped to one iteration, so its end is timed together with the writes made
        // under it.
        engine::SettingsStore::WriteGroup group(store);
        ++solved;
        store.SetString("level_L17", R"({"id":"L17","attempts":)" + std::to_string(solved % 10) +
                                         R"(,"time":0.0,"completed":true})");
        // Cycles through 0 to 39 while completedLevels keeps growing: the 40th solve stores 0 here
        // and 40 there.
        store.SetInt("levelIndex", solved % 40);
        store.SetInt("completedLevels", solved);
    }
}
BENCHMARK(DurableSolveGroup)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

}  // namespace
