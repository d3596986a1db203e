// Settings store costs on a real file: a durable write waits for the disk, so times are wall-clock.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/SettingsStore.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "penstroke-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path File() const { return path_ / "settings.db"; }

private:
    std::filesystem::path path_;
};

void DurableSetInt(benchmark::State& state) {
    BenchFolder folder;
    engine::SettingsStore store(folder.File());
    int32_t value = 0;
    for (auto _ : state) store.SetInt("levelIndex", ++value);
}
BENCHMARK(DurableSetInt)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void GetInt(benchmark::State& state) {
    BenchFolder folder;
    engine::SettingsStore store(folder.File());
    store.SetInt("levelIndex", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("levelIndex"));
}
BENCHMARK(GetInt)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

void DurableSetLevelRecord(benchmark::State& state) {
    BenchFolder folder;
    engine::SettingsStore store(folder.File());
    int attempts = 0;
    for (auto _ : state) {
        store.SetString("level_L17", R"({"id":"L17","attempts":)" + std::to_string(++attempts % 10) +
                                         R"(,"time":0.0,"completed":true})");
    }
}
BENCHMARK(DurableSetLevelRecord)->UseRealTime()->Repetitions(5)->DisplayAggregatesOnly();

}  // namespace
