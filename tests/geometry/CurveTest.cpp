/*
 * Checks the curve operations that work on the stored points alone: closing, scaling, walking by
 * length, reordering, reversing and averaging. A thin subclass hands its points to the base class,
 * so a test builds a curve from a short list, applies one operation and compares the points with
 * positions worked out by hand. A tolerance of 0.0f asks for exact coordinates, while the other
 * comparisons leave room for rounding. No state passes from one test to the next.
 */
#include "geometry/Curve.h"

#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "VectorNear.h"

using engine::Vector3;

namespace {

// The base operations on a curve without a smooth reading of its own.
class Polyline : public Curve {
public:
    explicit Polyline(std::vector<Vector3> points) { SetPoints(std::move(points)); }
};

const Vector3 A{0, 0, 0};
const Vector3 B{1, 0, 0};
const Vector3 C{1, 1, 0};
// A millionth away from A: a different float value, yet one that a comparison with a usual
// tolerance would take for A itself.
const Vector3 kNearA{0.000001f, 0, 0};

struct LoopCase {
    const char* name;
    std::vector<Vector3> points;
    bool isLoop;
};

class IsLoopTest : public testing::TestWithParam<LoopCase> {};

TEST_P(IsLoopTest, TellsWhetherTheEndsAreTheSamePoint) {
    EXPECT_EQ(Polyline(GetParam().points).IsLoop(), GetParam().isLoop);
}

// Closedness compares the first and last point exactly, so even a gap of 0.000001 counts as open.
// A single point is its own first and last and therefore closed; an empty curve has no ends and is
// not.
INSTANTIATE_TEST_SUITE_P(Curve, IsLoopTest,
                         testing::Values(LoopCase{"Closed", {A, B, A}, true},
                                         LoopCase{"EndsOneMillionthApart", {A, B, kNearA}, false},
                                         LoopCase{"Open", {A, B, C}, false},
                                         LoopCase{"SinglePoint", {A}, true},
                                         LoopCase{"Empty", {}, false}),
                         [](const auto& info) { return info.param.name; });

TEST(CurveTest, LoopClosesAnOpenCurveAndOpensItAgain) {
    Polyline curve({A, B, C});
    // Closing adds a copy of A at the end, three points becoming four. The second call finds the
    // ends equal and takes that copy off again, so the two calls cancel out.
    curve.Loop();
    EXPECT_TRUE(PointsNear(curve.Points(), std::vector{A, B, C, A}, 0.0f));
    EXPECT_TRUE(curve.IsLoop());
    curve.Loop();
    EXPECT_TRUE(PointsNear(curve.Points(), std::vector{A, B, C}, 0.0f));
}

TEST(CurveTest, LoopLeavesNearlyClosedAndSinglePointCurvesAlone) {
    // Neither list may change. The first is no loop for IsLoop, yet its ends are too near for
    // another point to be added; the second counts as a loop, but opening it would leave no point
    // at all.
    for (const std::vector<Vector3>& points : {std::vector{A, B, kNearA}, std::vector{A}}) {
        Polyline curve(points);
        curve.Loop();
        EXPECT_TRUE(PointsNear(curve.Points(), points, 0.0f));
    }
}

TEST(CurveTest, ScaleResizesAboutTheAverageOfThePoints) {
    // The average is (1, 0, 0) and both points lie 1 away from it, so a radius of 2 moves them to
    // x = 1 - 2 and x = 1 + 2.
    Polyline curve({{0, 0, 0}, {2, 0, 0}});
    curve.Scale(2.0f);
    EXPECT_TRUE(PointsNear(curve.Points(), std::vector<Vector3>{{-1, 0, 0}, {3, 0, 0}}));

    // The corners average to (1, 1, 0); two of them lie sqrt(5) away and the origin only sqrt(2).
    // Scaling brings the farthest to distance 1 and must leave the average in place.
    Polyline triangle({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}});
    triangle.Scale(1.0f);
    const Vector3 centre{1, 1, 0};
    EXPECT_TRUE(VectorNear(Curve::Center(triangle.Points()), centre));
    float farthest = 0.0f;
    for (const Vector3& p : triangle.Points()) farthest = std::max(farthest, Vector3::Distance(p, centre));
    EXPECT_NEAR(farthest, 1.0f, 1e-6f);
}

TEST(CurveTest, ScaleLeavesCoincidentPointsWhereTheyAre) {
    // The radius is zero, so no factor could reach 5 and dividing by it must be avoided. The
    // points have to come back unchanged, without even the rounding that averaging 0.1 and 0.7 may
    // bring.
    const std::vector<Vector3> points(3, Vector3{0.1f, 0.7f, 0});
    Polyline curve(points);
    curve.Scale(5.0f);
    EXPECT_TRUE(PointsNear(curve.Points(), points, 0.0f));
}

TEST(CurveTest, ScaleResizesATinyCurveAsAnyOther) {
    // Two points a millionth apart: radius 0.0000005 about their average, so factor 2 / 0.0000005.
    Polyline curve({{0, 0, 0}, {0.000001f, 0, 0}});
    curve.Scale(2.0f);
    EXPECT_TRUE(PointsNear(curve.Points(), std::vector<Vector3>{{-2, 0, 0}, {2, 0, 0}}, 1e-3f));
}

struct DistanceCase {
    std::vector<Vector3> points;
    float distance;
    Vector3 expected;
};

class GetPointOnCurveTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(GetPointOnCurveTest, WalksTheSegmentsByArcLength) {
    EXPECT_TRUE(VectorNear(Polyline(GetParam().points).GetPointOnCurve(GetParam().distance), GetParam().expected));
}

// Both segments of A, B, C have length 1: 1.5 uses up the first and goes 0.5 up the second, and
// 3.0 runs 2 from B in the direction of C. Without a segment of any length the point itself is the
// answer, and without points it is zero.
INSTANTIATE_TEST_SUITE_P(Curve, GetPointOnCurveTest,
                         testing::Values(DistanceCase{{A, B, C}, 0.5f, {0.5f, 0, 0}},
                                         DistanceCase{{A, B, C}, 1.0f, {1, 0, 0}},
                                         DistanceCase{{A, B, C}, 1.5f, {1, 0.5f, 0}},
                                         // Beyond either end the first or last segment extends.
                                         DistanceCase{{A, B, C}, 3.0f, {1, 2, 0}},
                                         DistanceCase{{A, B, C}, -1.0f, {-1, 0, 0}},
                                         // A segment of no length is passed over without a direction.
                                         DistanceCase{{A, A, B}, 0.5f, {0.5f, 0, 0}},
                                         DistanceCase{{A, A}, 1.0f, A},
                                         DistanceCase{{C}, 1.0f, C},
                                         DistanceCase{{}, 1.0f, {0, 0, 0}}));

TEST(CurveTest, ReorderRotatesSoThatTheGivenPointComesFirst) {
    // The index wraps by the three points: 4 - 3 = 1 and -2 + 3 = 1, so every pass puts B first.
    // The C++ remainder alone would leave -2 negative.
    for (int firstPoint : {1, 4, -2}) {
        Polyline curve({A, B, C});
        curve.Reorder(firstPoint);
        EXPECT_TRUE(PointsNear(curve.Points(), std::vector{B, C, A}, 0.0f)) << "firstPoint " << firstPoint;
    }
}

TEST(CurveTest, ShiftCurvePointsToStartRewritesTheCallersArray) {
    std::array<Vector3, 3> points{A, B, C};
    Curve::ShiftCurvePointsToStart(2, points);
    EXPECT_TRUE(PointsNear(points, std::vector{C, A, B}, 0.0f));
    // With no points there is no count to wrap the index by; a remainder taken here would divide
    // by zero.
    Curve::ShiftCurvePointsToStart(1, std::span<Vector3>{});
}

TEST(CurveTest, ReverseTurnsThePointOrderAround) {
    Polyline curve({A, B, C});
    curve.Reverse();
    EXPECT_TRUE(PointsNear(curve.Points(), std::vector{C, B, A}, 0.0f));
}

TEST(CurveTest, CenterIsTheAverageOrZeroForNoPoints) {
    EXPECT_TRUE(VectorNear(Curve::Center(std::vector{A, B, C}), {2.0f / 3.0f, 1.0f / 3.0f, 0}));
    EXPECT_TRUE(VectorNear(Curve::Center({}), {0, 0, 0}, 0.0f));
}

}  // namespace
