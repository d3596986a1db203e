// Strokes judged by the line the player drew, not by where the frames happened to sample it: the same
// finger movement sampled at 30, 60 and 120 frames a second gets the same verdict and reaches the same
// points, including jumps between far samples and a lift in the frame of the last move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/Level.h"
#include "platform/engine/GameObject.h"
#include "support/LevelDocument.h"
#include "support/StrokePlayer.h"

using engine::Vector2;
using testsupport::LevelDocument;
using testsupport::StrokePlayer;

namespace {

// A finger movement: from `start`, straight to each waypoint in that many frames at 30 frames a second
// (a waypoint at the same place is a rest); the pointer lifts in the frame it arrives at the last one.
struct Movement {
    Vector2 start;
    struct Leg {
        Vector2 to;
        int frames;
    };
    std::vector<Leg> legs;

    // The pointer's position in every frame at `perFrame30` frames for each one at 30 frames a second.
    std::vector<Vector2> Sampled(int perFrame30) const {
        std::vector<Vector2> out{start};
        for (const Leg& leg : legs) {
            const Vector2 from = out.back();
            const int frames = leg.frames * perFrame30;
            for (int k = 1; k <= frames; ++k) out.push_back(Vector2::Lerp(from, leg.to, float(k) / float(frames)));
        }
        return out;
    }
};

// Three points in a row, listed right to left, in a wide square area.
LevelDocument ThreeInARow() {
    LevelDocument d;
    d.points = {{{1.5f, 0}}, {{0, 0}}, {{-1.5f, 0}}};
    d.drawArea = LevelDocument::Square(2);
    return d;
}

Level* Open(StrokePlayer& player, const std::string& level) {
    return level.empty() ? player.Open(ThreeInARow().Template()) : player.Open("Levels\\" + level);
}

std::vector<bool> Checked(const Level& level) {
    std::vector<bool> checked;
    for (const Point* p : level.Points) checked.push_back(p->IsChecked());
    return checked;
}

TEST(FastStroke, TheSameMovementIsJudgedAlikeAtThirtySixtyAndOneHundredTwentyFramesASecond) {
    constexpr int kRest = 10;
    const struct {
        const char* what;
        const char* level;  // shipped level, or "" for three points in a row
        Movement movement;
        bool solves;
    } cases[] = {
        {"the N drawn as a box, resting at each corner", "L7",
         {{-1.5f, -1.9f},
          {{{1.5f, -1.9f}, 1}, {{1.5f, -1.9f}, kRest}, {{1.5f, 1.9f}, 1}, {{1.5f, 1.9f}, kRest},
           {{-1.5f, 1.9f}, 1}, {{-1.5f, 1.9f}, kRest}}},
         false},
        {"the N along its legs, one frame a leg", "L7",
         {{-1.5f, -1.9f}, {{{-1.5f, 1.9f}, 1}, {{1.5f, -1.9f}, 1}, {{1.5f, 1.9f}, 1}}},
         true},
        {"the N with a box's top instead of its diagonal", "L7",
         {{-1.5f, -1.9f}, {{{-1.5f, 1.9f}, 2}, {{1.5f, 1.9f}, 2}, {{1.5f, -1.9f}, 2}}},
         false},
        {"the L, then a jump back across its outside", "L3",
         {{-1.3f, 1.9f}, {{{-1.3f, -1.7f}, 4}, {{1.5f, -1.7f}, 4}, {{-1.3f, 1.9f}, 1}}},
         false},
        {"one fast frame over the middle point", "",
         {{-1.8f, 0}, {{{1.8f, 0}, 1}}},
         true},
        {"a quick Z, lifting on the last point", "L5",
         {{-1.7f, 1.7f}, {{{1.7f, 1.7f}, 2}, {{-1.7f, -1.7f}, 3}, {{1.7f, -1.7f}, 2}}},
         true},
        {"the nut, lifting on the last point", "L14",
         {{0, 2.1f},
          {{{-1.819f, 1.05f}, 2}, {{-1.819f, -1.05f}, 2}, {{0, -2.1f}, 2}, {{1.819f, -1.05f}, 2},
           {{1.819f, 1.05f}, 2}}},
         true},
    };
    for (const auto& c : cases) {
        std::vector<bool> checkedAt30;
        for (const int perFrame30 : {1, 2, 4}) {
            StrokePlayer player(1.0f / (30.0f * static_cast<float>(perFrame30)));
            Level* level = Open(player, c.level);
            ASSERT_NE(level, nullptr) << c.what;
            player.StrokeLiftingOnLast(c.movement.Sampled(perFrame30));
            EXPECT_EQ(player.verdicts, std::vector<bool>{c.solves}) << c.what << " at " << 30 * perFrame30 << " fps";
            if (perFrame30 == 1) checkedAt30 = Checked(*level);
            EXPECT_EQ(Checked(*level), checkedAt30) << c.what << " at " << 30 * perFrame30 << " fps";
        }
    }
}

TEST(FastStroke, PointsALineReachesAreReachedInTheOrderItPassesThem) {
    StrokePlayer player;
    Level* level = player.Open(ThreeInARow().Template());
    ASSERT_NE(level, nullptr);
    std::vector<float> reached;
    player.referee->OnPointReached.AddListener([&](Point* p) { reached.push_back(p->WorldPosition().x); });
    player.Stroke({{-1.8f, 0.3f}, {1.8f, -0.3f}});
    EXPECT_EQ(reached, (std::vector<float>{-1.5f, 0, 1.5f}));
    EXPECT_EQ(player.verdicts, std::vector<bool>{true});
}

TEST(FastStroke, ALineThatLeavesTheAreaStillReachesThePointsOnItsPartsInside) {
    StrokePlayer player;
    Level* level = player.Open("Levels\\L3");
    ASSERT_NE(level, nullptr);
    // From the L's top straight to its foot: out across the corner's inside, so the corner point is not
    // passed, the two ends are.
    player.Stroke({{-1.3f, 1.9f}, {1.5f, -1.7f}});
    EXPECT_EQ(player.verdicts, std::vector<bool>{false});
    EXPECT_EQ(Checked(*level), (std::vector<bool>{true, false, true}));
    // The corner alone, inside: the points reached before stay reached.
    player.Stroke({{-1.3f, -1.2f}, {-1.3f, -1.7f}});
    EXPECT_EQ(player.verdicts, (std::vector<bool>{false, true}));
}

}  // namespace
