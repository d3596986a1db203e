// Settings store costs on a real file: a durable write waits for the disk, so times are wall-clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "platform/engine/SettingsStore.h"

namespace {

// A settings database of its own for one benchmark.
struct ScratchStore {
    ScratchFolder folder;
    engine::SettingsStore store{folder.path() / "settings.db"};
};

// A level's record as a solve stores it.
std::string LevelRecord(int attempts) {
    return R"({"id":"L17","attempts":)" + std::to_string(attempts) + R"(,"time":0.0,"completed":true})";
}

void DurableSetInt(benchmark::State& state) {
    ScratchStore scratch;
    int32_t value = 0;
    for (auto _ : state) scratch.store.SetInt("levelIndex", ++value);
}
BENCHMARK(DurableSetInt)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void GetInt(benchmark::State& state) {
    ScratchStore scratch;
    scratch.store.SetInt("levelIndex", 12);
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store.GetInt("levelIndex"));
}
BENCHMARK(GetInt)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void DurableSetLevelRecord(benchmark::State& state) {
    ScratchStore scratch;
    int attempts = 0;
    for (auto _ : state) scratch.store.SetString("level_L17", LevelRecord(++attempts % 10));
}
BENCHMARK(DurableSetLevelRecord)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

// What a solve stores: its level record and both counters in one write group, one durable commit.
void DurableSolveGroup(benchmark::State& state) {
    ScratchStore scratch;
    engine::SettingsStore& store = scratch.store;
    int solved = 0;
    for (auto _ : state) {
        engine::SettingsStore::WriteGroup group(store);
        ++solved;
        store.SetString("level_L17", LevelRecord(solved % 10));
        store.SetInt("levelIndex", solved % 40);
        store.SetInt("completedLevels", solved);
    }
}
BENCHMARK(DurableSolveGroup)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

}  // namespace
