#include "app/Autoplay.h"

#include <array>
#include <optional>
#include <string>

#include "app/GameProbe.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using engine::Log;

namespace {

// Longer than any completion clip, count-up or delayed button of the game.
constexpr int kMaxWaitFrames = 60 * 60;
// What a player taps to move on from a solved level, in the order they would: the close button of an
// advertisement over the game, the next button, the bonus offer's free try, and, once the free try is
// used up, its skip button.
constexpr std::array<const char*, 4> kMoveOnButtons = {"AdCloseButton", "NextButton", "TryFreeButton", "SkipButton"};

std::optional<std::string> MoveOnButton() {
    for (const char* name : kMoveOnButtons) {
        const engine::GameObject* object = engine::Engine::Get().scene().Find(name);
        const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (button && button->IsInteractable()) return std::string(name);
    }
    return std::nullopt;
}

// Steps frames until the condition holds; false when it still does not after the longest wait, or the
// player closed the window.
template <typename Condition>
bool StepUntil(engine::Backend& backend, Condition condition) {
    for (int frame = 0; frame < kMaxWaitFrames && !backend.closed(); ++frame) {
        if (condition()) return true;
        backend.Step();
    }
    return condition();
}

// From the solving stroke to the next level in play, tapping what a player would.
bool MoveOn(ScenarioRunner& runner, engine::Backend& backend, const std::string& solved) {
    const GameProbe& probe = GameProbe::Instance();
    while (probe.currentLevel() == solved) {
        std::optional<std::string> button;
        const bool found = StepUntil(backend, [&] {
            button = MoveOnButton();
            return button.has_value() || probe.currentLevel() != solved;
        });
        if (!found) return false;
        if (button && !runner.Tap(*button)) return false;
        // A tap may open the bonus offer rather than a level; look again once the screens have switched.
        backend.Step();
    }
    return true;
}

// An advertisement already over the game before a level is solved (one shown on coming back): wait
// for its close button and tap it, as a player would.
bool CloseAd(ScenarioRunner& runner, engine::Backend& backend) {
    const auto shown = [](const char* name) { return engine::Engine::Get().scene().Find(name) != nullptr; };
    if (!shown("AdOverlay")) return true;
    if (!StepUntil(backend, [&] { return MoveOnButton() == kMoveOnButtons[0] || !shown("AdOverlay"); })) return false;
    return !shown("AdOverlay") || runner.Tap(kMoveOnButtons[0]);
}

// Through the start view as a player would: play, once the terms are accepted (they start accepted).
bool PassStartView(ScenarioRunner& runner, engine::Backend& backend) {
    const GameProbe& probe = GameProbe::Instance();
    const auto levelInPlay = [&] { return probe.currentLevel && !probe.currentLevel().empty(); };
    const auto playShown = [] {
        const engine::GameObject* object = engine::Engine::Get().scene().Find("PlayButton");
        const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && button->IsInteractable();
    };
    if (!StepUntil(backend, [&] { return levelInPlay() || playShown(); })) return false;
    if (!levelInPlay() && !runner.Tap("PlayButton")) return false;
    return StepUntil(backend, levelInPlay);
}

}  // namespace

bool Autoplay(ScenarioRunner& runner, engine::Backend& backend, int levels) {
    const GameProbe& probe = GameProbe::Instance();
    const int64_t startFrame = backend.frames();
    if (!PassStartView(runner, backend)) {
        Log::Error("Autoplay needs the game scene with a level in play, and there is none");
        return false;
    }
    int solved = 0;
    for (int i = 0; i < levels; ++i) {
        if (!CloseAd(runner, backend)) break;
        const std::string level = probe.currentLevel();
        if (!runner.Solve()) break;
        if (!MoveOn(runner, backend, level)) {
            Log::Error("Autoplay: level {0} did not move on after it was solved", level);
            break;
        }
        ++solved;
        Log::Info("autoplay: solved {0} ({1}/{2})", level, solved, levels);
    }
    const int64_t frames = backend.frames() - startFrame;
    // No wall time here: the same seed gives the same log, and `time` measures the run.
    Log::Info("autoplay: {0} levels solved in {1} frames, {2:.2f} s of game time", solved, frames,
              static_cast<double>(frames) * backend.step());
    return solved == levels;
}
