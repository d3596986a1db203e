/*
 * Checks how a straight line is judged against a polygon: whether it leaves the area, and where
 * along it a point is first reached. Judge takes the line and the area and has to be called first;
 * LeavesArea and FirstReach then answer for the line judged last. One judge serves all cases of a
 * test, so results left over from an earlier line would show.
 */
#include "gameplay/SegmentJudge.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using engine::Vector2;

namespace {

// A U: two uprights joined at the bottom, the notch between them outside.
const std::vector<Vector2> kU = {{-2, -2}, {2, -2}, {2, 2}, {1, 2}, {1, -1}, {-1, -1}, {-1, 2}, {-2, 2}};
// A frame: the ring round a 4 × 4 square and the hole round a 2 × 2 one, spliced into one ring through a
// bridge walked out and back, the way the level script joins the loops of a draw area.
const std::vector<Vector2> kFrame = {{-2, -2}, {2, -2}, {2, 0}, {1, 0}, {1, 1}, {-1, 1}, {-1, -1},
                                     {1, -1},  {1, 0},  {2, 0}, {2, 2}, {-2, 2}};

// A line that never touches the outline still leaves the area when it runs wholly outside, and an
// empty area cannot be left.
TEST(SegmentJudge, ALineLeavesTheAreaOnlyWhereItCrossesOutside) {
    const struct {
        const char* what;
        std::vector<Vector2> area;
        Vector2 from, to;
        bool leaves;
    } cases[] = {
        {"up one upright", kU, {-1.5f, -1.5f}, {-1.5f, 1.5f}, false},
        {"along the bottom", kU, {-1.5f, -1.5f}, {1.5f, -1.5f}, false},
        {"across the notch", kU, {-1.5f, 1.5f}, {1.5f, 1.5f}, true},
        {"corner to corner past the notch", kU, {-1.5f, -1.5f}, {1.5f, 1.5f}, true},
        {"across the frame's bridge", kFrame, {1.5f, -1.5f}, {1.5f, 1.5f}, false},
        {"over the frame's hole", kFrame, {-1.5f, 0.5f}, {1.5f, 0.5f}, true},
        {"round the outside, both ends out", kU, {3, -3}, {3, 3}, true},
        {"no area at all", {}, {-9, -9}, {9, 9}, false},
        {"two vertices enclose nothing", {{-1, -1}, {1, 1}}, {0, 0.5f}, {0.5f, 0}, true},
    };
    SegmentJudge judge;
    for (const auto& c : cases) {
        judge.Judge(c.from, c.to, c.area);
        EXPECT_EQ(judge.LeavesArea(), c.leaves) << c.what;
        // The direction of drawing must not change the answer.
        judge.Judge(c.to, c.from, c.area);
        EXPECT_EQ(judge.LeavesArea(), c.leaves) << c.what << ", drawn backwards";
    }
}

TEST(SegmentJudge, APointIsReachedWhereTheLineFirstComesWithinItsRadiusInsideTheArea) {
    const struct {
        const char* what;
        Vector2 from, to, centre;
        float radius;
        std::optional<double> along;
    } cases[] = {
        {"passed 0.49 away", {-1.5f, -1.5f}, {1.5f, -1.5f}, {0, -1.01f}, 0.5f, 0.5 - 0.1 / 3.0},
        {"passed 0.51 away", {-1.5f, -1.5f}, {1.5f, -1.5f}, {0, -0.99f}, 0.5f, std::nullopt},
        {"only near the start", {-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.9f, -1.5f}, 0.5f, 0.0},
        {"beyond the end", {-1.5f, -1.5f}, {1.5f, -1.5f}, {2.1f, -1.5f}, 0.5f, std::nullopt},
        {"in the notch the line jumps", {-1.5f, 1.5f}, {1.5f, 1.5f}, {0, 1.5f}, 0.5f, std::nullopt},
        {"beside the notch, from where the line is back inside", {-1.5f, 1.5f}, {1.5f, 1.5f}, {1.2f, 1.7f}, 0.5f, 2.5 / 3.0},
    };
    SegmentJudge judge;
    for (const auto& c : cases) {
        // Contact inside the notch does not count. For the centre (1.2, 1.7) the line comes within
        // the radius at about x = 0.74, but it is back inside only at x = 1, which is 2.5 / 3
        // along.
        judge.Judge(c.from, c.to, kU);
        const std::optional<double> along = judge.FirstReach(c.centre, c.radius);
        ASSERT_EQ(along.has_value(), c.along.has_value()) << c.what;
        if (along) {
            EXPECT_NEAR(*along, *c.along, 1e-3) << c.what;
        }
    }
}

}  // namespace
