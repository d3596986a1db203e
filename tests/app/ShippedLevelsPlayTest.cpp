// Every shipped level, regular and bonus, solved in the running game on the headless backend by a finger
// that moves along the level's path at a steady speed and lifts on the last point: at 60 frames a second
// and at 15, where the samples lie far apart and off the corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/Configuration.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "support/GameSession.h"

using engine::Vector2;
using testsupport::GameSession;

namespace {

constexpr float kFingerSpeed = 6.0f;  // world units a second: the figure's width in well under a second

// The id of every shipped level and whether it is a bonus level.
std::vector<std::pair<std::string, bool>> ShippedLevels() {
    std::vector<std::pair<std::string, bool>> levels;
    for (const bool bonus : {false, true}) {
        for (const engine::Template& t : engine::Resources::LoadAllTemplates(bonus ? "Levels/BonusLevels" : "Levels")) {
            if (t.data.contains("kind") && t.data["kind"] == LevelTemplate::kKind) levels.emplace_back(t.name, bonus);
        }
    }
    return levels;
}

// The finger's world position `seconds` into a steady movement along the polyline.
Vector2 Along(const std::vector<Vector2>& path, float seconds) {
    float left = seconds * kFingerSpeed;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float length = Vector2::Distance(path[i - 1], path[i]);
        if (left <= length) return Vector2::Lerp(path[i - 1], path[i], left / length);
        left -= length;
    }
    return path.back();
}

// Presses on the first corner, holds one frame after another while the finger moves along, and lifts in
// the frame it arrives at the last corner.
void Stroke(GameSession& s, const std::vector<Vector2>& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) length += Vector2::Distance(path[i - 1], path[i]);
    const float step = s.backend().step();
    const int frames = static_cast<int>(std::ceil(length / kFingerSpeed / step));
    const auto screen = [](Vector2 world) {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
        return Vector2{at.x, at.y};
    };
    for (int frame = 0; frame < frames; ++frame) {
        s.backend().SetPointer(true, screen(Along(path, static_cast<float>(frame) * step)));
        s.backend().Step();
    }
    s.backend().SetPointer(false, screen(path.back()));
    s.backend().Step();
}

TEST(ShippedLevelsPlay, EveryLevelIsSolvedByAStrokeAlongItsPathAtSixtyAndAtFifteenFramesASecond) {
    const auto levels = ShippedLevels();
    ASSERT_GE(levels.size(), 120u);
    for (const int fps : {60, 15}) {
        GameSession s({}, {}, true, 1.0f / static_cast<float>(fps));
        GameManager& game = s.game();
        std::vector<bool> verdicts;
        const engine::Connection heard = s.referee().OnLevelJudged.Connect([&](bool solved) { verdicts.push_back(solved); });
        for (const auto& [id, bonus] : levels) {
            game.SetLevel(id, bonus);
            s.Frames(1);
            const Level* level = game.CurrentLevel();
            ASSERT_TRUE(level && level->name() == id) << id;
            std::vector<Vector2> path;
            for (const engine::Vector3 corner : level->GetPositions()) path.push_back({corner.x, corner.y});
            verdicts.clear();
            Stroke(s, path);
            EXPECT_EQ(verdicts, std::vector<bool>{true}) << id << " at " << fps << " fps";
        }
    }
}

// The figures are laid out for the narrowest window the game lays out in full (9:21): there every level's
// draw area lies inside the view, with the world the game camera shows at that shape.
TEST(ShippedLevelsPlay, EveryDrawAreaLiesInsideTheNarrowestWindow) {
    GameSession s(nlohmann::json{{"screen", {{"width", 360}, {"height", 840}}}});
    ASSERT_EQ(engine::Screen::width(), 360);
    for (const auto& [id, bonus] : ShippedLevels()) {
        s.game().SetLevel(id, bonus);
        s.Frames(1);
        Level* level = s.game().CurrentLevel();
        ASSERT_TRUE(level && level->name() == id) << id;
        for (const Vector2 vertex : level->DrawArea()) {
            const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint({vertex.x, vertex.y, 0.0f});
            EXPECT_TRUE(at.x >= 0 && at.x <= 360 && at.y >= 0 && at.y <= 840) << id << " at " << vertex.x << ", " << vertex.y;
        }
    }
}

// The N through the scenario runner, one sample a frame: its four corners visited as a box fail, the
// same corners along its legs solve.
TEST(ShippedLevelsPlay, TheNDrawnAsABoxFailsAndAlongItsLegsSolves) {
    const std::vector<std::string> list = Configuration::Load(Configuration::DefaultFile())->Levels.front().levels;
    const auto position = static_cast<int>(std::find(list.begin(), list.end(), "L7") - list.begin());
    GameSession s({}, [&](engine::SettingsStore& prefs) { prefs.SetInt(PrefsKeys::LevelIndex, position); });
    ASSERT_EQ(s.Level(), "L7");
    std::vector<bool> verdicts;
    const engine::Connection heard = s.referee().OnLevelJudged.Connect([&](bool solved) { verdicts.push_back(solved); });
    ASSERT_TRUE(s.runner().Stroke({{-1.5f, -1.9f}, {1.5f, -1.9f}, {1.5f, 1.9f}, {-1.5f, 1.9f}}));
    EXPECT_EQ(verdicts, std::vector<bool>{false});
    EXPECT_EQ(s.Level(), "L7");
    ASSERT_TRUE(s.runner().Stroke({{-1.5f, -1.9f}, {-1.5f, 1.9f}, {1.5f, -1.9f}, {1.5f, 1.9f}}));
    EXPECT_EQ(verdicts, (std::vector<bool>{false, true}));
}

}  // namespace
