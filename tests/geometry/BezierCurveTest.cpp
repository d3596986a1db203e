/*
 * Exercises BezierCurve: its readings at a parameter, the resampling of its own control points and
 * the fit that moves the inner ones. Most curves come from MakeCurve, where local and world
 * coordinates agree; PlacedCurve overrides LocalToWorld so that mixing up the two spaces shows.
 * Many expected points are computed from the original controls with DeCasteljau or
 * Bezier::GetPoint, so a changed curve is compared with the shape it had before. Tests that expect
 * a warning clear the log capture first, since a message left by an earlier call could satisfy the
 * check.
 */
#include "geometry/BezierCurve.h"

#include <vector>

#include <gtest/gtest.h>

#include "VectorNear.h"
#include "geometry/Bezier.h"
#include "platform/engine/Log.h"

using engine::Log;
using engine::LogLevel;
using engine::Vector3;

namespace {

// A curve carried by an object that is scaled and moved.
class PlacedCurve : public BezierCurve {
public:
    // The points are in local space. Both fields are initialised before SetPoints runs, so
    // LocalToWorld is usable from then on.
    PlacedCurve(std::vector<Vector3> points, float scale, Vector3 position) : scale_(scale), position_(position) {
        SetPoints(std::move(points));
    }

protected:
    Vector3 LocalToWorld(Vector3 local) const override { return local * scale_ + position_; }

private:
    float scale_;
    Vector3 position_;
};

BezierCurve MakeCurve(std::vector<Vector3> points) {
    BezierCurve curve;
    curve.SetPoints(std::move(points));
    return curve;
}

const std::vector<Vector3> kArch{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
const std::vector<Vector3> kCubic{{0, 0, 0}, {1, 3, 0}, {3, -2, 0}, {4, 1, 0}};

// Points at the given parameters, in the order given, taken from the controls alone and not from a
// curve object that has already been altered.
std::vector<Vector3> Samples(std::span<const Vector3> controls, std::vector<float> ts) {
    std::vector<Vector3> samples;
    for (float t : ts) samples.push_back(BezierCurve::DeCasteljau(controls, t));
    return samples;
}

TEST(BezierCurveTest, DeCasteljauExtrapolatesWhereGetPointClamps) {
    // At t = 2 the first round of lerps gives (2, 2) and (3, -1), and the second goes on past them
    // to (4, -4). GetPoint treats the same t as 1 and returns the last control.
    EXPECT_TRUE(VectorNear(BezierCurve::DeCasteljau(kArch, 2.0f), {4, -4, 0}));
    EXPECT_TRUE(VectorNear(Bezier::GetPoint(kArch, 2.0f), {2, 0, 0}));
    EXPECT_TRUE(VectorNear(BezierCurve::DeCasteljau(kArch, 0.5f), Bezier::GetPoint(kArch, 0.5f)));
    // A single control leaves nothing to interpolate, so any t must return it exactly, hence the
    // zero tolerance.
    EXPECT_TRUE(VectorNear(BezierCurve::DeCasteljau(std::vector<Vector3>{{3, 4, 0}}, 7.0f), {3, 4, 0}, 0.0f));
}

TEST(BezierCurveTest, ReadingsMapTheCurveIntoTheCarryingObject) {
    const PlacedCurve curve(kArch, 2.0f, {10, 5, 0});
    // The arch's local midpoint (1, 0.5) is scaled to (2, 1) and then moved to (12, 6).
    EXPECT_TRUE(VectorNear(curve.Evaluate(0.5f), {12, 6, 0}));
    // The tangent carries the object's scale but not its position.
    EXPECT_TRUE(VectorNear(curve.GetVelocity(0.0f), {2, 2, 0}));
    EXPECT_TRUE(VectorNear(curve.GetDirection(0.5f), {1, 0, 0}));
    // Coincident points have no tangent; the direction must be exactly zero rather than the NaN of
    // a division by zero length.
    EXPECT_TRUE(VectorNear(MakeCurve({{1, 1, 0}, {1, 1, 0}}).GetDirection(0.5f), {0, 0, 0}, 0.0f));
}

TEST(BezierCurveTest, GetInterpolatedPointReadsTheCubicOfTheFirstFourPoints) {
    std::vector<Vector3> points = kCubic;
    // A fifth point far from the cubic would shift every reading but the one at t = 0 if it were
    // taken into account.
    points.push_back({9, 9, 0});
    const BezierCurve curve = MakeCurve(points);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_TRUE(VectorNear(curve.GetInterpolatedPoint(t), Bezier::GetPoint(kCubic, t))) << "t " << t;
    }
    EXPECT_TRUE(VectorNear(curve.GetInterpolatedPoint(1.5f), kCubic.back()));

    Log::ClearCapture();
    EXPECT_TRUE(VectorNear(MakeCurve(kArch).GetInterpolatedPoint(0.5f), {0, 0, 0}, 0.0f));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Cubic Bezier requires at least 4 control points."));
}

struct SmoothCase {
    int pointCount;
    float smoothing;
    // Where on the original curve the new control points must lie; its size is also the expected
    // count.
    std::vector<float> sampleTs;
};

class SmoothTest : public testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothTest, ResamplesRoundedCountPlusOnePoints) {
    std::vector<Vector3> controls;
    for (int i = 0; i < GetParam().pointCount; ++i) controls.push_back({float(i), float(i * i % 3), 0});
    BezierCurve curve = MakeCurve(controls);
    curve.Smooth(GetParam().smoothing);
    EXPECT_TRUE(PointsNear(curve.Points(), Samples(controls, GetParam().sampleTs)));
}

// Rounding halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
INSTANTIATE_TEST_SUITE_P(BezierCurve, SmoothTest,
                         testing::Values(SmoothCase{5, 0.5f, {0.0f, 0.5f, 1.0f}},
                                         SmoothCase{7, 0.5f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
                                         SmoothCase{2, 2.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}}));

TEST(BezierCurveTest, SmoothingToNoSamplesWarnsAndKeepsThePoints) {
    BezierCurve curve = MakeCurve(kArch);
    Log::ClearCapture();
    // Three points times 0.1 is 0.3, which rounds to 0, plus one makes a single sample, one short
    // of the two required.
    curve.Smooth(0.1f);
    EXPECT_TRUE(PointsNear(curve.Points(), kArch, 0.0f));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Resampling a curve requires at least 2 samples."));
}

TEST(BezierCurveTest, DistributePointsEvenlyKeepsTheCountByDefault) {
    BezierCurve curve = MakeCurve(kCubic);
    // A count of 0 stands for the present one, here four. The samples are even in the parameter,
    // at thirds, not in distance along the curve.
    curve.DistributePointsEvenly(0);
    EXPECT_TRUE(PointsNear(curve.Points(), Samples(kCubic, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f})));
}

TEST(BezierCurveTest, DistributePointsEvenlyKeepsAPlacedCurveInPlace) {
    PlacedCurve curve(kArch, 2.0f, {10, 5, 0});
    const Vector3 start = curve.Evaluate(0.0f);
    const Vector3 end = curve.Evaluate(1.0f);
    // The new control points must be stored in local space. Stored as world points they would be
    // placed twice, and the start would go from (10, 5) to (30, 15).
    curve.DistributePointsEvenly(5);
    ASSERT_EQ(curve.NumPoints(), 5);
    EXPECT_TRUE(VectorNear(curve.Evaluate(0.0f), start));
    EXPECT_TRUE(VectorNear(curve.Evaluate(1.0f), end));
}

TEST(BezierCurveTest, FixedStepWiderThanTheCurveChangesNothing) {
    BezierCurve curve = MakeCurve(kArch);
    curve.DistributePointsWithFixedStep(100.0f);
    EXPECT_TRUE(PointsNear(curve.Points(), kArch, 0.0f));
}

TEST(BezierCurveTest, FixedStepInsertsCurveSamplesBeforeTheLastPoint) {
    BezierCurve line = MakeCurve({{0, 0, 0}, {10, 0, 0}});
    line.DistributePointsWithFixedStep(1.1f);  // length 10 needs 10 points: 8 more
    std::vector<Vector3> expected;
    // Index 0 is the original first point and 1 to 8 are the inserted samples, 10/9 apart; the
    // original last point follows.
    for (int k = 0; k < 9; ++k) expected.push_back({10.0f * float(k) / 9.0f, 0, 0});
    expected.push_back({10, 0, 0});
    EXPECT_TRUE(PointsNear(line.Points(), expected, 1e-4f));

    BezierCurve arch = MakeCurve(kArch);
    arch.DistributePointsWithFixedStep(0.25f);
    // Added controls pull a Bezier curve into a different shape, so only the ends, which it always
    // passes through, are compared.
    EXPECT_GT(arch.NumPoints(), 3);
    EXPECT_TRUE(VectorNear(arch.Evaluate(0.0f), kArch.front()));
    EXPECT_TRUE(VectorNear(arch.Evaluate(1.0f), kArch.back()));
}

// The sum of the distances between each sample and the cubic of `controls` at its evenly spaced parameter.
float FitError(const std::vector<Vector3>& controls, const std::vector<Vector3>& samples) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Needs at least two samples, as a single one would give 0/0. Four samples get t = 0, 1/3,
        // 2/3 and 1.
        const float t = static_cast<float>(i) / static_cast<float>(samples.size() - 1);
        sum += Vector3::Distance(samples[i], Bezier::GetPoint(controls, t));
    }
    return sum;
}

TEST(BezierCurveTest, OptimizeMovesTheInnerControlPointsTowardsTheCubic) {
    // Four samples of the cubic at t = 0, 1/3, 2/3, 1: the fit starts from the inner samples.
    const std::vector<Vector3> samples = Samples(kCubic, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f});
    BezierCurve curve = MakeCurve(samples);
    curve.Optimize();
    const std::vector<Vector3>& fitted = curve.Points();
    EXPECT_TRUE(VectorNear(fitted[0], kCubic[0]));
    EXPECT_TRUE(VectorNear(fitted[3], kCubic[3]));
    // The line search's step only shrinks, so the fit settles short of the exact cubic (an error of
    // about 0.16 from 0.93, each inner point about 0.36 from its control point, from 2.09).
    EXPECT_LT(FitError(fitted, samples), 0.25f * FitError(samples, samples));
    // The end points are left out because they match from the start, and zero is not less than
    // zero.
    for (std::size_t inner : {1u, 2u}) {
        EXPECT_LT(Vector3::Distance(fitted[inner], kCubic[inner]), 0.2f * Vector3::Distance(samples[inner], kCubic[inner]))
            << "point " << inner;
    }
}

TEST(BezierCurveTest, OptimizeOnCoincidentPointsLeavesThemInPlace) {
    const std::vector<Vector3> points(6, Vector3{2, 3, 0});
    BezierCurve curve = MakeCurve(points);
    curve.Optimize();
    EXPECT_TRUE(PointsNear(curve.Points(), points, 1e-5f));
}

TEST(BezierCurveTest, OptimizeWithoutFourPointsWarnsAndKeepsThem) {
    BezierCurve curve = MakeCurve(kArch);
    Log::ClearCapture();
    curve.Optimize();
    EXPECT_TRUE(PointsNear(curve.Points(), kArch, 0.0f));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Optimize requires at least 4 points."));
}

}  // namespace
