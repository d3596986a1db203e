/*
 * Checks the static Bezier functions on control points passed in directly, with expected values
 * worked out by hand or from the Bernstein polynomials. Positions and derivatives are both read at
 * a parameter clamped to 0..1. Too few points for a reading give zero, not an error.
 */
#include "geometry/Bezier.h"

#include <vector>

#include <gtest/gtest.h>

#include "VectorNear.h"

using engine::Vector3;

namespace {

const std::vector<Vector3> kLine{{0, 0, 0}, {2, 0, 0}};
// The middle control point pulls the curve without lying on it: at t = 0.5 the height is 0.5, not
// 1.
const std::vector<Vector3> kArch{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};

struct PointCase {
    const char* name;
    std::vector<Vector3> points;
    float t;
    Vector3 expected;
};

class BezierPointTest : public testing::TestWithParam<PointCase> {};

TEST_P(BezierPointTest, GetPointReadsTheClampedCurve) {
    EXPECT_TRUE(VectorNear(Bezier::GetPoint(GetParam().points, GetParam().t), GetParam().expected));
}

// Without the clamp, LineAboveOne would give x = 3 and ArchAtTwo would give (4, -4, 0).
INSTANTIATE_TEST_SUITE_P(Bezier, BezierPointTest,
                         testing::Values(PointCase{"LineQuarter", kLine, 0.25f, {0.5f, 0, 0}},
                                         PointCase{"LineAboveOne", kLine, 1.5f, {2, 0, 0}},
                                         PointCase{"LineBelowZero", kLine, -1.0f, {0, 0, 0}},
                                         PointCase{"ArchMiddle", kArch, 0.5f, {1, 0.5f, 0}},
                                         PointCase{"ArchAtTwo", kArch, 2.0f, {2, 0, 0}},
                                         PointCase{"SinglePoint", {{3, 4, 0}}, 0.5f, {3, 4, 0}},
                                         PointCase{"NoPoints", {}, 0.5f, {0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(BezierTest, GetPointOfACubicMatchesTheBernsteinForm) {
    // The nonzero z values make the third coordinate count too. At t = 0.5 the weights are 1/8,
    // 3/8, 3/8 and 1/8, which gives (2, 0.5, 0.625).
    const Vector3 p0{0, 0, 0}, p1{1, 3, 1}, p2{3, -2, 0}, p3{4, 1, 2};
    for (float t : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
        const float u = 1.0f - t;
        const Vector3 expected = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
        EXPECT_TRUE(VectorNear(Bezier::GetPoint(std::vector{p0, p1, p2, p3}, t), expected)) << "t " << t;
    }
}

// The true tangent of the arch at t = 0.5 is (2, 0, 0); dividing by its degree of 2 gives (1, 0,
// 0). For the line the degree is 1, so the full difference of its ends remains.
TEST(BezierTest, GetFirstDerivativeIsTheTangentOverTheDegree) {
    EXPECT_TRUE(VectorNear(Bezier::GetFirstDerivative(kArch, 0.5f), {1, 0, 0}));
    // At the start of the arch the curve heads for the middle control point.
    EXPECT_TRUE(VectorNear(Bezier::GetFirstDerivative(kArch, -3.0f), {1, 1, 0}));
    EXPECT_TRUE(VectorNear(Bezier::GetFirstDerivative(kLine, 0.7f), {2, 0, 0}));
    EXPECT_TRUE(VectorNear(Bezier::GetFirstDerivative(std::vector<Vector3>{{3, 4, 0}}, 0.5f), {0, 0, 0}, 0.0f));
}

}  // namespace
