/*
 * Checks two ways of reading a spline: straight walks along its control polygon and sampled
 * Catmull-Rom segments. The walks need two points and the sampled form needs four, because each
 * segment takes its shape from a neighbour on either side. With too few points, a reading logs a
 * warning and returns zero or an empty list. The cubic formula is also checked alone, against its
 * end points and its written-out weights.
 */
#include "geometry/Spline.h"

#include <vector>

#include <gtest/gtest.h>

#include "VectorNear.h"
#include "platform/engine/Log.h"

using engine::Log;
using engine::LogLevel;
using engine::Vector3;

namespace {

Spline MakeSpline(std::vector<Vector3> points) {
    Spline spline;
    spline.SetPoints(std::move(points));
    return spline;
}

struct PathCase {
    float t;
    Vector3 expected;
};

class SplinePathTest : public testing::TestWithParam<PathCase> {};

// Both readings walk the straight segments, one segment per 1/(n - 1) of the parameter.
TEST_P(SplinePathTest, EvaluateAndLinearPathWalkTheControlPolygon) {
    // Three points make two segments, so t = 0.75 becomes 1.5: halfway along the second segment,
    // at (1, 0.5, 0).
    const Spline spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_TRUE(VectorNear(spline.Evaluate(GetParam().t), GetParam().expected));
    EXPECT_TRUE(VectorNear(spline.GetLinearPointAlongPath(GetParam().t), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Spline, SplinePathTest,
                         testing::Values(PathCase{0.0f, {0, 0, 0}}, PathCase{0.25f, {0.5f, 0, 0}},
                                         PathCase{0.5f, {1, 0, 0}}, PathCase{0.75f, {1, 0.5f, 0}},
                                         PathCase{1.0f, {1, 1, 0}}, PathCase{2.0f, {1, 1, 0}},
                                         // Below the domain the walk stays at the first point.
                                         PathCase{-1.0f, {0, 0, 0}}));

TEST(SplineTest, ReadingsWithTooFewPointsWarnAndAnswerZero) {
    const Spline spline = MakeSpline({{3, 4, 0}});
    // One clearing serves both readings, since their warnings have different texts and cannot be
    // mistaken for each other.
    Log::ClearCapture();
    EXPECT_TRUE(VectorNear(spline.Evaluate(0.5f), {0, 0, 0}, 0.0f));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Spline requires at least 2 control points."));
    EXPECT_TRUE(VectorNear(spline.GetLinearPointAlongPath(0.5f), {0, 0, 0}, 0.0f));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Path requires at least 2 points."));
}

TEST(SplineTest, GetSplinePointsNeedsFourControlPoints) {
    // Three points are enough for the straight walks but do not fill one window of four.
    const Spline spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Log::ClearCapture();
    EXPECT_TRUE(spline.GetSplinePoints().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Spline requires at least 4 control points."));
}

TEST(SplineTest, GetSplinePointsSamplesEveryWindowOfFourPoints) {
    const std::vector<Vector3> controls{{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 1, 0}, {6, 0, 0}, {7, 2, 0}};
    Spline spline = MakeSpline(controls);
    // Six points give three overlapping windows. With four segments, each is sampled at t = 0,
    // 0.25, 0.5 and 0.75; t = 1 is left out because it would repeat the start of the next window.
    spline.numSegments = 4;
    const std::vector<Vector3> samples = spline.GetSplinePoints();
    ASSERT_EQ(samples.size(), 3u * 4u);
    // Each window starts on its second control point; the next-to-last control point is not reached.
    for (std::size_t window = 0; window < 3; ++window) {
        EXPECT_TRUE(VectorNear(samples[window * 4], controls[window + 1]));
    }
    // The last window runs from the fourth to the fifth control point and stops at t = 0.75, where
    // x is about 5.55, short of the 6 it is heading for.
    const Vector3 lastSample = Spline::GetCatmullRomSplinePoint(0.75f, controls[2], controls[3], controls[4], controls[5]);
    EXPECT_TRUE(VectorNear(samples.back(), lastSample));
}

TEST(SplineTest, GetSplinePointsOnFourPointsGivesOneSegment) {
    const Spline spline = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    const std::vector<Vector3> samples = spline.GetSplinePoints();
    // One window yields ten samples, so the count not set here is ten by default.
    ASSERT_EQ(samples.size(), 10u);
    EXPECT_TRUE(VectorNear(samples.front(), {1, 1, 0}));
}

TEST(SplineTest, NoSegmentsGiveNoPointsAndNoWarning) {
    Spline spline = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    // There are enough control points, so zero segments is a valid request for nothing. The log
    // must stay empty at every level, not just free of the usual warning.
    spline.numSegments = 0;
    Log::ClearCapture();
    EXPECT_TRUE(spline.GetSplinePoints().empty());
    EXPECT_TRUE(Log::Captured().empty());
}

TEST(SplineTest, CatmullRomPointRunsFromTheSecondToTheThirdPoint) {
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 3, 0}, p3{4, 1, 0};
    // The outer points only bend the segment; at t = 0 and t = 1 their weights vanish.
    EXPECT_TRUE(VectorNear(Spline::GetCatmullRomSplinePoint(0.0f, p0, p1, p2, p3), p1));
    EXPECT_TRUE(VectorNear(Spline::GetCatmullRomSplinePoint(1.0f, p0, p1, p2, p3), p2));
    // On evenly spaced collinear points the spline moves at constant speed.
    EXPECT_TRUE(VectorNear(Spline::GetCatmullRomSplinePoint(0.5f, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}),
                           {1.5f, 0, 0}));
}

TEST(SplineTest, CatmullRomPointIsTheUniformCubic) {
    // For these points the weights give (2, 2.75, 0) at t = 0.5 and (2, -1, 0) at t = 2.
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 3, 0}, p3{4, 1, 0};
    // At t = 0.5 the uniform Catmull-Rom weights are (-1, 9, 9, -1) / 16; t = 2 is not clamped and
    // extrapolates with weights (-1, 3, -3, 2).
    EXPECT_TRUE(VectorNear(Spline::GetCatmullRomSplinePoint(0.5f, p0, p1, p2, p3),
                           (p0 * -1.0f + p1 * 9.0f + p2 * 9.0f + p3 * -1.0f) / 16.0f));
    EXPECT_TRUE(VectorNear(Spline::GetCatmullRomSplinePoint(2.0f, p0, p1, p2, p3),
                           p0 * -1.0f + p1 * 3.0f + p2 * -3.0f + p3 * 2.0f, 1e-4f));
}

}  // namespace
