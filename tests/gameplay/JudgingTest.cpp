/*
 * Plays strokes against levels built from small documents and compares three results: the verdicts
 * the player collects, the points left checked and the attempts counted. A test opens its level
 * through the fixture, draws one or more strokes and then reads the outcome. Verdicts pile up over
 * the strokes of a test, so an expected list such as false, true describes two strokes in order.
 * Checked points also last from one stroke to the next, which is why a later stroke can solve what
 * an earlier one began.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/Level.h"
#include "platform/engine/GameObject.h"
#include "support/LevelDocument.h"
#include "support/StrokePlayer.h"

using engine::Vector2;
using testsupport::LevelDocument;

namespace {

class JudgingTest : public ::testing::Test {
protected:
    // Four corners of a unit square inside a draw area reaching 2 units from the origin.
    static LevelDocument Corners() {
        LevelDocument d;
        d.points = {{{-1, -1}}, {{-1, 1}}, {{1, 1}}, {{1, -1}}};
        d.drawArea = LevelDocument::Square(2);
        return d;
    }
    Level* Open(const LevelDocument& d) {
        // The level in play is destroyed before the next one opens. Verdicts are not reset here,
        // so a test that opens several levels clears them itself.
        if (Level* previous = player.inPlay) engine::GameObject::Destroy(&previous->gameObject());
        Level* level = player.Open(d.Template());
        // An ASSERT would not compile in a function that returns a value, so a null level is
        // reported here and still handed to the caller.
        EXPECT_NE(level, nullptr);
        return level;
    }
    // Entries follow the order of level->Points, which for Corners() is (-1,-1), (-1,1), (1,1),
    // (1,-1).
    std::vector<bool> Checked(const Level* level) const {
        std::vector<bool> checked;
        for (const Point* p : level->Points) checked.push_back(p->IsChecked());
        return checked;
    }

    testsupport::StrokePlayer player;
};

TEST_F(JudgingTest, LeavingTheAreaFailsTheStrokeButThePointsItReachedStayReached) {
    Level* level = Open(Corners());
    // The last leg crosses the edge at x = 2 after all four corners are reached, so leaving the
    // area alone causes the failure.
    player.Stroke(player.Sampled({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {3, -1}}, 0.1f));
    EXPECT_EQ(player.verdicts, std::vector<bool>{false});
    EXPECT_EQ(Checked(level), (std::vector<bool>{true, true, true, true}));

    // This stroke stays more than 1 unit from every corner and still solves: the checks come from
    // the first stroke, and its failure does not carry over.
    player.Stroke({{0, 0}, {0.5f, 0}});
    EXPECT_EQ(player.verdicts, (std::vector<bool>{false, true}));
    EXPECT_EQ(player.referee->Attempts(), 2);
}

TEST_F(JudgingTest, AStrokeStartingOutsideTheAreaFailsWhateverFollows) {
    Level* level = Open(Corners());
    player.Stroke(player.Sampled({{2.5f, 0}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}, 0.1f));
    EXPECT_EQ(player.verdicts, std::vector<bool>{false});
    EXPECT_EQ(Checked(level), (std::vector<bool>{true, true, true, true}));  // the samples inside still count
}

TEST_F(JudgingTest, TwoStrokesThatEachCoverHalfThePointsSolveTogether) {
    Level* level = Open(Corners());
    player.Stroke(player.Sampled({{-1, -1}, {-1, 1}}, 0.1f));
    EXPECT_EQ(Checked(level), (std::vector<bool>{true, true, false, false}));
    // The side between (-1,1) and (1,1) is never drawn. Reaching the points is enough, in any
    // number of strokes.
    player.Stroke(player.Sampled({{1, 1}, {1, -1}}, 0.1f));
    EXPECT_EQ(player.verdicts, (std::vector<bool>{false, true}));
}

TEST_F(JudgingTest, CatchRadiusIsTheBaseRangeTimesTheLevelAndPointFactors) {
    const struct {
        float levelFactor;
        float pointFactor;
        float distance;
        bool reached;
    } cases[] = {
        {1, 2, 0.99f, true}, {1, 2, 1.01f, false}, {2, 1, 0.99f, true},   {2, 1, 1.01f, false},
        {1, 1, 0.49f, true}, {1, 1, 0.51f, false}, {0.5f, 1, 0.24f, true}, {0.5f, 1, 0.26f, false},
    };
    // The radius is 0.5 times both factors: 1 and 2 give 1.0, so 0.99 is caught and 1.01 missed;
    // 0.5 and 1 give 0.25, bracketed by 0.24 and 0.26.
    for (const auto& c : cases) {
        LevelDocument d;
        d.points = {{{0, 0}, false, c.pointFactor}};
        d.correctRangeMultiplier = c.levelFactor;
        Level* level = Open(d);
        player.verdicts.clear();
        player.Stroke({{c.distance, 0}});
        EXPECT_EQ(level->Points[0]->IsChecked(), c.reached) << c.levelFactor << " " << c.pointFactor << " " << c.distance;
        // The single point is all the level asks for, so the verdict has to equal whether it was
        // caught.
        EXPECT_EQ(player.verdicts, std::vector<bool>{c.reached});
    }
}

TEST_F(JudgingTest, OptionalPointsCountOnlyWhileThePointsAreShown) {
    LevelDocument d;
    d.points = {{{-1, 0}}, {{1, 0}, true}};
    d.drawArea = LevelDocument::Square(2);

    Open(d);
    player.Stroke({{-1, 0.2f}});
    EXPECT_EQ(player.verdicts, std::vector<bool>{true});

    // A fresh level starts with unchecked points. With the points shown, the optional one at (1,
    // 0) is needed too, so the first tap no longer solves.
    Level* shown = Open(d);
    shown->SetIsPointsVisible(true);
    player.verdicts.clear();
    player.Stroke({{-1, 0}});
    player.Stroke({{1, 0}});
    EXPECT_EQ(player.verdicts, (std::vector<bool>{false, true}));
}

TEST_F(JudgingTest, ATapWithoutAnAcceptedSampleIsAStrokeAndSolvesOncePointsAreReached) {
    Open(Corners());
    player.Stroke(player.Sampled({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {2.5f, -1}}, 0.1f));
    EXPECT_EQ(player.verdicts, std::vector<bool>{false});
    player.Stroke({{2.5f, -1}});  // repeats the last sample: nothing is accepted, nothing leaves the area
    EXPECT_EQ(player.verdicts, (std::vector<bool>{false, true}));
    EXPECT_EQ(player.referee->Attempts(), 2);
}

TEST_F(JudgingTest, ALevelWithoutDrawAreaNeverFailsForLeavingIt) {
    LevelDocument d = Corners();
    d.drawArea.clear();
    Open(d);
    player.Stroke(player.Sampled({{2.7f, 4.5f}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-2.7f, -4.5f}}, 0.1f));
    EXPECT_EQ(player.verdicts, std::vector<bool>{true});
}

TEST_F(JudgingTest, SamplesAndEndsAreIgnoredOnceTheLevelIsNoLongerStarted) {
    Level* level = Open(Corners());
    player.Press({-1, -1});
    player.started = false;  // as the session flow does once a level is solved
    player.Move({-1, 1});
    player.Release();
    // Only the press landed while the level was started; the move onto the second corner checks
    // nothing, and the release brings neither verdict nor attempt.
    EXPECT_EQ(Checked(level), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(player.verdicts.empty());
    EXPECT_EQ(player.referee->Attempts(), 0);
}

}  // namespace
