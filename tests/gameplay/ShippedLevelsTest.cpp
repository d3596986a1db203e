// Every level shipped under resources/Levels, played through the pointer the way a player would.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/BonusLevel.h"
#include "gameplay/Configuration.h"
#include "gameplay/Level.h"
#include "gameplay/LevelTemplate.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/StrokePlayer.h"

using engine::Template;
using engine::Vector2;

namespace {

constexpr float kSampleStep = 0.05f;
constexpr int kRegularLevels = 40;

bool IsLevel(const Template& t) { return t.data.contains("kind") && t.data["kind"] == LevelTemplate::kKind; }

std::vector<Template> ShippedLevels() {
    std::vector<Template> levels;
    for (const char* folder : {"Levels", "Levels/BonusLevels"}) {
        for (Template& t : engine::Resources::LoadAllTemplates(folder)) {
            if (IsLevel(t)) levels.push_back(std::move(t));
        }
    }
    return levels;
}

std::vector<Vector2> Corners(const Level& level) {
    std::vector<Vector2> corners;
    for (const Point* p : level.Points) corners.push_back(p->WorldPosition());
    return corners;
}

engine::SpriteRenderer* Picture(const engine::GameObject* holder) {
    return holder->children().front()->GetComponent<engine::SpriteRenderer>();
}

bool Animates(const Level& level) {
    const engine::GameObject* figure = level.complete->children().front();
    if (const auto* queue = figure->GetComponent<AnimationQueue>()) return !queue->Clips().empty();
    const auto* animation = figure->GetComponent<engine::Animation>();
    return animation && animation->clip;
}

class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::ClearCapture(); }
    std::vector<Template> levels = ShippedLevels();
};

TEST_F(ShippedLevelsTest, RegularLevelsRunFromL1ToL40WithGrowingPointCountsAndTheConfigurationPlaysThem) {
    testsupport::StrokePlayer player;
    std::vector<std::size_t> counts;
    for (int i = 1; i <= kRegularLevels; ++i) {
        const std::string id = fmt::format("L{}", i);
        Level* level = player.Open("Levels\\" + id);
        ASSERT_NE(level, nullptr) << id;
        EXPECT_EQ(level->name(), id);
        counts.push_back(level->Points.size());
        engine::GameObject::Destroy(&level->gameObject());
    }
    EXPECT_EQ(counts.front(), 3u);
    EXPECT_GE(counts.back(), 12u);
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_GE(counts[i], counts[i - 1]) << "L" << i + 1;

    const auto config = Configuration::Load(Configuration::DefaultFile());
    ASSERT_TRUE(config);
    ASSERT_FALSE(config->Levels.empty());
    for (const std::string& id : config->Levels.front().levels) {
        const auto level = engine::Resources::LoadTemplate("Levels\\" + id);
        EXPECT_TRUE(level && IsLevel(*level)) << id;
    }
}

TEST_F(ShippedLevelsTest, EveryLevelIsNamedForItsFileHasPicturesAndItsPointsLieInsideItsArea) {
    ASSERT_GE(levels.size(), static_cast<std::size_t>(kRegularLevels));
    testsupport::StrokePlayer player;
    engine::Log::ClearCapture();  // only what building the levels says counts here
    int animated = 0;
    for (const Template& t : levels) {
        EXPECT_TRUE(engine::IsPlainId(t.name)) << t.resourcePath;
        Level* level = player.Open(t);
        ASSERT_NE(level, nullptr) << t.resourcePath;
        EXPECT_EQ(level->name(), t.name);
        EXPECT_GE(level->Points.size(), 3u) << t.name;
        EXPECT_GE(level->WrongPoints.size(), 3u) << t.name;
        for (const Point* p : level->Points) {
            EXPECT_TRUE(level->IsInDrawArea(p->WorldPosition())) << t.name << " " << p->name();
        }
        for (const engine::GameObject* holder : {level->begin, level->complete}) {
            const engine::SpriteRenderer* picture = Picture(holder);
            ASSERT_TRUE(picture && picture->sprite) << t.name;
            const engine::Rect bounds = picture->bounds();
            for (const Vector2 corner : Corners(*level)) EXPECT_TRUE(bounds.Contains(corner)) << t.name;
        }
        animated += Animates(*level) ? 1 : 0;
        engine::GameObject::Destroy(&level->gameObject());
    }
    EXPECT_GE(animated * 4, static_cast<int>(levels.size()) * 3);  // most solved figures move
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, ""));
}

TEST_F(ShippedLevelsTest, AStrokeThroughThePointsInOrderStaysInsideAndSolves) {
    for (const Template& t : levels) {
        testsupport::StrokePlayer player;
        Level* level = player.Open(t);
        ASSERT_NE(level, nullptr) << t.name;
        const std::vector<Vector2> stroke = player.Sampled(Corners(*level), kSampleStep);
        for (const Vector2 at : stroke) ASSERT_TRUE(level->IsInDrawArea(at)) << t.name << " at " << at.x << ", " << at.y;
        player.Stroke(stroke);
        EXPECT_EQ(player.verdicts, std::vector<bool>{true}) << t.name;
    }
}

TEST_F(ShippedLevelsTest, AStrokeThatSkipsAnyOneRequiredPointDoesNotSolve) {
    for (const Template& t : levels) {
        std::size_t count = 0;
        {
            testsupport::StrokePlayer probe;
            const Level* level = probe.Open(t);
            ASSERT_NE(level, nullptr) << t.name;
            count = level->Points.size();
        }
        for (std::size_t skipped = 0; skipped < count; ++skipped) {
            testsupport::StrokePlayer player;
            Level* level = player.Open(t);
            if (level->Points[skipped]->IsOptional()) continue;
            std::vector<Vector2> corners = Corners(*level);
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(skipped));
            player.Stroke(player.Sampled(corners, kSampleStep));
            EXPECT_EQ(player.verdicts, std::vector<bool>{false}) << t.name << " without point " << skipped + 1;
        }
    }
}

TEST_F(ShippedLevelsTest, BonusGroupsHaveCaptionsPicturesAndTwoOrThreeLevels) {
    const auto bonus = BonusLevel::Load();
    ASSERT_TRUE(bonus);
    ASSERT_GE(bonus->bonusLevels.size(), 3u);
    for (const BonusLevelComponent& group : bonus->bonusLevels) {
        EXPECT_GE(group.Level.size(), 2u);
        EXPECT_LE(group.Level.size(), 3u);
        EXPECT_GE(group.levelHeader.size(), group.Level.size());
        for (const std::string& caption : group.levelHeader) EXPECT_FALSE(caption.empty());
        ASSERT_TRUE(group.complete && group.shaded);
        EXPECT_EQ(group.complete->width, group.shaded->width);
        for (const Template& level : group.Level) {
            EXPECT_TRUE(IsLevel(level)) << level.name;
            EXPECT_EQ(level.resourcePath, BonusLevel::kLevelFolder + level.name);
        }
    }
}

}  // namespace
