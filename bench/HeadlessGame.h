/*
 * Owns a scratch folder, an engine, a headless backend and a scenario runner, and plays the
 * opening steps in its constructor. Callers then step frames through the backend or act through
 * the runner. The constructor reports no failure, so check LevelInPlay before measuring.
 */
#pragma once
// A fresh install of the game, started headless and through the start view up to its first level, with
// the shipped settings (and overrides merged over them).
#include <memory>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/GameProbe.h"
#include "app/ScenarioRunner.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "ScratchFolder.h"

class HeadlessGame {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    explicit HeadlessGame(const nlohmann::json& overrides = nlohmann::json::object()) {
        engine::Log::SetConsoleEnabled(false);
        engine::Screen::SetSize(540, 960);
        nlohmann::json settings = application::LoadSettings({}).value_or(nlohmann::json::object());
        engine::MergeSettings(settings, overrides);
        // The overrides must be merged by now, because the settings are moved into the engine
        // here.
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path() / "data", std::move(settings)});
        application::RegisterScenes(engine_->scenes());
        backend_ = std::make_unique<engine::HeadlessBackend>(*engine_, kStep);
        runner_ = std::make_unique<ScenarioRunner>(*engine_, *backend_);
        engine_->scenes().LoadScene(0);
        backend_->Step();
        runner_->Tap("PlayButton");
        // At most 600 steps of 1/60 s, ten seconds of game time; the loop ends early once a level
        // has a name.
        for (int i = 0; i < 600 && !LevelInPlay(); ++i) backend_->Step();
    }

    bool LevelInPlay() const {
        // The probe is shared by the whole process, not held per game; an unset callback counts as
        // no level.
        const GameProbe& probe = GameProbe::Instance();
        return probe.currentLevel && !probe.currentLevel().empty();
    }
    engine::Engine& engine() { return *engine_; }
    engine::HeadlessBackend& backend() { return *backend_; }
    ScenarioRunner& runner() { return *runner_; }

    engine::Vector2 ToScreen(engine::Vector2 world) const {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return {s.x, s.y};
    }

private:
    // Members are destroyed in reverse order: the runner and backend go before the engine they
    // were built on, and the folder goes last.
    ScratchFolder folder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::unique_ptr<ScenarioRunner> runner_;
};
