#pragma once
// Plays a scenario ({"actions": [...]}) on a backend's fixed step, one action after another, each
// taking at least one frame. A bad action is reported with a clear error line and skipped. Closing
// the window ends the scenario.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/Backend.h"
#include "platform/engine/Engine.h"

class ScenarioRunner {
public:
    ScenarioRunner(engine::Engine& engine, engine::Backend& backend) : engine_(engine), backend_(backend) {}

    // False (with an error line) when the text is not a scenario document. A first action
    // {"network": B} takes effect at once, so a run that loads its scenario before the first scene
    // opens has that network from its first frame.
    bool Load(std::string_view text);
    // Plays every action; false when any of them failed.
    bool Run();

    // Pointer actions in world coordinates of the game camera.
    bool Press(engine::Vector2 world);
    bool Move(engine::Vector2 world);
    bool Release();
    bool Stroke(const std::vector<engine::Vector2>& path);
    bool Solve();
    // Clicks the interface button or toggle of that object name.
    bool Tap(const std::string& objectName);
    // Steps frames until a log line containing the text is written (at least one frame); false, with an
    // error line, when the time-out passes first.
    bool Until(const std::string& text, double timeoutSeconds);

private:
    bool Play(std::size_t index, const nlohmann::json& action);
    bool Dispatch(const std::string& verb, const nlohmann::json& action);
    // The frames of the fixed step that `seconds` of game time take.
    double FramesIn(double seconds) const;
    // Whether that many frames of the fixed step are at most an hour of game time.
    bool WithinAnHour(double frames) const;
    bool ToScreen(engine::Vector2 world, engine::Vector2& screen) const;
    // A warning line when no piece of the stroke passes through the camera's view.
    void WarnWhenOutOfView(const std::vector<engine::Vector2>& path) const;
    // Holds the pointer down at the world position for one frame (a press, or a move while held).
    bool HoldAt(engine::Vector2 world);

    engine::Engine& engine_;
    engine::Backend& backend_;
    nlohmann::json actions_ = nlohmann::json::array();
    std::size_t current_ = 0;
};
