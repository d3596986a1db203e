#include "app/Autoplay.h"

#include "app/GameProbe.h"
#include "platform/engine/Log.h"

using engine::Log;

namespace {
// A level that has not moved on this long after its solving stroke counts as stuck.
constexpr int kMaxFramesPerLevel = 60 * 60;
}  // namespace

bool Autoplay(ScenarioRunner& runner, engine::HeadlessBackend& backend, int levels) {
    const GameProbe& probe = GameProbe::Instance();
    if (!probe.solvePath || !probe.currentLevel) {
        Log::Error("Autoplay needs the game scene, and this build has none");
        return false;
    }
    const int64_t startFrame = backend.frames();
    int solved = 0;
    for (int i = 0; i < levels; ++i) {
        const std::string level = probe.currentLevel();
        if (!runner.Solve()) break;
        int waited = 0;
        while (probe.currentLevel() == level && waited++ < kMaxFramesPerLevel) backend.Step();
        if (probe.currentLevel() == level) {
            Log::Error("Autoplay: level {0} did not move on after it was solved", level);
            break;
        }
        ++solved;
        Log::Info("autoplay: solved {0} ({1}/{2})", level, solved, levels);
    }
    const int64_t frames = backend.frames() - startFrame;
    Log::Info("autoplay: {0} levels solved in {1} frames, {2:.2f} s of game time", solved, frames,
              static_cast<double>(frames) * backend.step());
    return solved == levels;
}
