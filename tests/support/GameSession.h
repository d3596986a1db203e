#pragma once
// The game as the executable runs it headless, in this process: the shipped settings with overrides, the
// build's scenes from the start-up scene on, the fixed-step backend and the scenario runner for input.
// Restart() starts a fresh engine on the same data folder, as a player reopening the game. Unless told to
// stay there, a start taps play on the start view and waits for the game scene.
// Header-only: the shared test support library does not link the game code.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/GameProbe.h"
#include "app/ScenarioRunner.h"
#include "gameplay/GameManager.h"
#include "gameplay/StrokeReferee.h"
#include "gameplay/Level.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "sdk/analytics/AnalyticsController.h"
#include "support/TempFolder.h"

namespace testsupport {

// Asks a GameSession for the shipped settings alone. Not made from {}, which stays "no overrides".
struct ShippedSettings {
    explicit constexpr ShippedSettings(int) {}
};
inline constexpr ShippedSettings kShippedSettings{0};

class GameSession {
public:
    using Seed = std::function<void(engine::SettingsStore&)>;
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kMaxWaitFrames = 60 * 30;

    // `overrides` is merged over the shipped settings and the baseline below ({}, which makes a null, is
    // none); `seed` writes stored keys before the game starts; `step` is the backend's fixed frame time.
    explicit GameSession(nlohmann::json overrides = nlohmann::json::object(), Seed seed = {}, bool pressPlay = true,
                         float step = kStep)
        : overrides_(Baseline()), pressPlay_(pressPlay), step_(step) {
        if (overrides.is_object()) engine::MergeSettings(overrides_, overrides);
        Restart(std::move(seed));
    }

    // The shipped settings alone, without the baseline: interstitials and app-open ads fill as a player
    // meets them.
    explicit GameSession(ShippedSettings, bool pressPlay = true)
        : overrides_(nlohmann::json::object()), pressPlay_(pressPlay) {
        Restart();
    }

    // The ad network fills no interstitial and no app-open ad unless a test asks for them, so a session
    // that is not about ads is not held up by one between levels or on coming back.
    static nlohmann::json Baseline() {
        return {{"adNetwork", {{"formats", {{"Interstitial", {{"fill", 0.0}}}, {"AppOpen", {{"fill", 0.0}}}}}}}};
    }
    ~GameSession() { Stop(); }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Stops the running game and starts it again on the same data folder; false when the start view did
    // not show or, when play is pressed, no level opened with its screen.
    bool Restart(Seed seed = {}) {
        Stop();
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine::Log::ClearCapture();
        auto settings = application::LoadSettings({});
        if (overrides_.is_object()) engine::MergeSettings(*settings, overrides_);  // {} is no overrides
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{data_, std::move(*settings)});
        if (seed) seed(engine_->prefs());
        application::RegisterScenes(engine_->scenes());
        backend_ = std::make_unique<engine::HeadlessBackend>(*engine_, step_);
        runner_ = std::make_unique<ScenarioRunner>(*engine_, *backend_);
        engine_->scenes().LoadScene(0);
        if (!StepUntil([this] { return ButtonNamed("PlayButton") != nullptr; })) return false;
        Frames(1);  // the start view's first frame
        return !pressPlay_ || PressPlay();
    }

    // Taps play on the start view, once the analytics router is up with its remote values (or has given up
    // on them), as a player takes a moment to tap; true once the game scene shows a level with its screen.
    bool PressPlay() {
        StepUntil([] {
            const auto* analytics = SDK::Analytics::AnalyticsController::Instance();
            return analytics && analytics->IsInitialized() && analytics->IsFetchedRemoteConfig();
        });
        return runner_->Tap("PlayButton") && StepUntil([this] { return !Level().empty() && !Screens().empty(); });
    }

    // Restart on another data folder (a copy of this one as a kill left it), which later restarts keep.
    bool RestartOn(std::filesystem::path data, Seed seed = {}) {
        data_ = std::move(data);
        return Restart(std::move(seed));
    }
    const std::filesystem::path& DataFolder() const { return data_; }

    engine::Engine& engine() { return *engine_; }
    engine::HeadlessBackend& backend() { return *backend_; }
    ScenarioRunner& runner() { return *runner_; }
    engine::SettingsStore& prefs() { return engine_->prefs(); }
    GameManager& game() const { return *engine_->scene().FindObjectOfType<GameManager>(); }
    StrokeReferee& referee() const { return *engine_->scene().FindObjectOfType<StrokeReferee>(); }
    // A component of the scene, shown or not (a screen, a view), or null.
    template <typename T> T* Find() const { return engine_->scene().FindObjectOfType<T>(true); }

    std::string Level() const {
        const GameProbe& probe = GameProbe::Instance();
        return probe.currentLevel ? probe.currentLevel() : std::string();
    }
    std::vector<std::string> Screens() const {
        const GameProbe& probe = GameProbe::Instance();
        return probe.activeScreens ? probe.activeScreens() : std::vector<std::string>();
    }

    void Frames(int n) { backend_->Steps(n); }
    void Seconds(float seconds) { backend_->Steps(static_cast<int>(seconds / step_ + 0.5f)); }

    // Steps frames until the condition holds; false when it still does not after half a minute of play.
    template <typename Condition>
    bool StepUntil(Condition condition) {
        for (int i = 0; i < kMaxWaitFrames && !condition(); ++i) backend_->Step();
        return condition();
    }

    // An active interface button by its object name, or null.
    engine::Button* ButtonNamed(const std::string& name) const {
        const engine::GameObject* object = engine_->scene().Find(name);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    // Waits for the button to show, then taps it through the pointer.
    bool TapWhenShown(const std::string& name) {
        return StepUntil([&] { return ButtonNamed(name) != nullptr; }) && runner_->Tap(name);
    }

    // Solves the level in play and goes on with the next button or, on a bonus offer, its free try or
    // skip; true once another level is in play. An advertisement between the levels is a failure: a test
    // that lets one come steps through it itself.
    bool SolveAndMoveOn() {
        const std::string solved = Level();
        if (!runner_->Solve()) return false;
        while (Level() == solved) {
            std::string button;
            const bool found = StepUntil([&] {
                if (Level() != solved || AdShown()) return true;
                for (const char* name : {"NextButton", "TryFreeButton", "SkipButton"}) {
                    if (ButtonNamed(name)) {
                        button = name;
                        return true;
                    }
                }
                return false;
            });
            if (AdShown()) {
                ADD_FAILURE() << "an advertisement opened after level " << solved << " was solved";
                return false;
            }
            if (!found) return false;
            if (button.empty()) break;
            if (!runner_->Tap(button)) return false;
            Frames(1);
        }
        return true;
    }

    // A full-screen advertisement is on screen, taking every touch.
    bool AdShown() const { return engine_->scene().Find("AdOverlay") != nullptr; }

    // The world position of an interface object's centre, for strokes that end on it.
    engine::Vector2 WorldAt(const std::string& objectName) const {
        const engine::GameObject* object = engine_->scene().Find(objectName);
        const engine::Rect r = engine::RectTransform::ScreenRectOf(*object);
        const engine::Vector3 world =
            engine::Camera::main()->ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 10.0f});
        return {world.x, world.y};
    }

    // The events of this run with that name, in delivery order, leaving out the social service's copy of
    // every plain analytics event.
    std::vector<engine::DeliveredEvent> Events(const std::string& name) const {
        std::vector<engine::DeliveredEvent> found;
        for (const auto& event : engine_->eventLog().Events()) {
            if (event.service != "social" && event.name == name) found.push_back(event);
        }
        return found;
    }

private:
    void Stop() {
        runner_.reset();
        backend_.reset();
        engine_.reset();
        engine::Input::Reset();
    }

    TempFolder folder_;
    std::filesystem::path data_ = folder_ / "data";
    nlohmann::json overrides_;
    bool pressPlay_ = true;
    float step_ = kStep;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::unique_ptr<ScenarioRunner> runner_;
};

}  // namespace testsupport
