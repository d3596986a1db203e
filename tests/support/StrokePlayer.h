#pragma once
// The stroke side of the game scene in miniature: a camera, a drawer with the shipped brush and a referee
// judging its strokes against the level in play, started by its first press as the game controller
// starts it. Strokes are fed through the pointer, one sample a frame, as world positions of the camera;
// every verdict the referee hands on is recorded.
// Header-only: the shared test support library does not link the game code.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "gameplay/Drawer.h"
#include "gameplay/GameSettings.h"
#include "gameplay/Level.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/StrokeReferee.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "support/TestWorld.h"

namespace testsupport {

class StrokePlayer {
public:
    static constexpr float kDrawRange = GameSettings{}.drawRange;  // the game's base catch radius

    explicit StrokePlayer(float step = 1.0f / 60.0f) : world(step) {
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        LevelTemplate::Register();
        Drawer::RegisterBrushTemplate();

        engine::GameObject* eye = world.scene().CreateObject("Main Camera");
        eye->transform().localPosition = {0, 0, -10};
        camera = eye->AddComponent<engine::Camera>();

        drawer = world.scene().CreateObject("Drawer")->AddComponent<Drawer>();
        drawer->cam = camera;
        if (auto brush = engine::Resources::LoadTemplate("Brush")) drawer->brush = std::move(*brush);
        drawer->Enabled = true;

        referee = world.scene().CreateObject("Referee")->AddComponent<StrokeReferee>();
        referee->Judge(*drawer,
                       {.level = [this] { return inPlay; },
                        .isLevelStarted = [this] { return started; },
                        .began = [this] { started = true; },
                        .judged = [this](bool solved) { verdicts.push_back(solved); }},
                       kDrawRange);
        world.Frame();
    }
    ~StrokePlayer() { engine::Input::Reset(); }
    StrokePlayer(const StrokePlayer&) = delete;
    StrokePlayer& operator=(const StrokePlayer&) = delete;

    // Places the template, prepares it and makes it the level in play; null when it cannot be built.
    Level* Open(const engine::Template& level) {
        Level* opened = Level::Instantiate(level, world.scene());
        if (opened) inPlay = opened;
        return opened;
    }
    Level* Open(std::string_view resourcePath) {
        auto level = engine::Resources::LoadTemplate(resourcePath);
        return level ? Open(*level) : nullptr;
    }

    // One frame each, the pointer at a world position of the camera.
    void Press(engine::Vector2 at) { Frame(true, at); }
    void Move(engine::Vector2 at) { Frame(true, at); }
    void Release() { Frame(false, lastAt_); }
    // The pointer moves there and lifts in the same frame.
    void ReleaseAt(engine::Vector2 at) { Frame(false, at); }

    // Press on the first position, one frame per further position, then release.
    void Stroke(const std::vector<engine::Vector2>& path) {
        if (path.empty()) return;
        Press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) Move(path[i]);
        Release();
    }

    // The polyline through the corners, cut into pieces of at most `step` world units.
    static std::vector<engine::Vector2> Sampled(const std::vector<engine::Vector2>& corners, float step) {
        std::vector<engine::Vector2> out;
        if (corners.empty()) return out;
        out.push_back(corners.front());
        for (std::size_t i = 1; i < corners.size(); ++i) {
            const engine::Vector2 from = corners[i - 1];
            const engine::Vector2 to = corners[i];
            const int pieces = std::max(1, static_cast<int>(std::ceil(engine::Vector2::Distance(from, to) / step)));
            for (int k = 1; k <= pieces; ++k) out.push_back(engine::Vector2::Lerp(from, to, float(k) / float(pieces)));
        }
        return out;
    }

    // Press on the first position, one frame per further position, the last one reached in the frame
    // the pointer lifts.
    void StrokeLiftingOnLast(const std::vector<engine::Vector2>& path) {
        if (path.empty()) return;
        Press(path.front());
        for (std::size_t i = 1; i + 1 < path.size(); ++i) Move(path[i]);
        ReleaseAt(path.back());
    }

    std::optional<bool> LastVerdict() const {
        return verdicts.empty() ? std::nullopt : std::optional<bool>(verdicts.back());
    }

    TestWorld world;
    engine::Camera* camera = nullptr;
    Drawer* drawer = nullptr;
    StrokeReferee* referee = nullptr;
    Level* inPlay = nullptr;  // the level in play
    bool started = false;    // a stroke has begun on it
    std::vector<bool> verdicts;

private:
    void Frame(bool held, engine::Vector2 at) {
        lastAt_ = at;
        const engine::Vector3 screen = camera->WorldToScreenPoint({at.x, at.y, 0.0f});
        engine::Input::BeginFrame(held, {screen.x, screen.y});
        world.Frame();
    }

    engine::Vector2 lastAt_;
};

}  // namespace testsupport
