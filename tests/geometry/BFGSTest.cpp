#include "geometry/BFGS.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

double Square(std::span<const double> x) { return x[0] * x[0]; }

TEST(BFGSTest, GradientOfASquareIsTwiceTheValue) {
    const BFGS minimiser(Square, {3.0}, {0.000001});
    EXPECT_NEAR(minimiser.GetGradient(0, std::vector{3.0}), 6.0, 1e-6);
}

TEST(BFGSTest, LineSearchHalvesUntilTheDecreaseIsSufficient) {
    const BFGS minimiser(Square, {3.0}, {0.000001});
    const std::vector<double> at{3.0};
    const std::vector<double> gradient{6.0};
    // A full step overshoots to -3, where x² is no lower; half a step lands on the minimum.
    EXPECT_DOUBLE_EQ(minimiser.BacktrackingLineSearch(at, std::vector{-6.0}, gradient, 9.0, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(minimiser.BacktrackingLineSearch(at, std::vector{-6.0}, gradient, 9.0, 0.25), 0.25);
    // Uphill only a step too small to move the point passes.
    const double uphill = minimiser.BacktrackingLineSearch(at, std::vector{6.0}, gradient, 9.0, 1.0);
    EXPECT_EQ(3.0 + uphill * 6.0, 3.0);
}

TEST(BFGSTest, FindMinimumReachesTheBottomOfAStretchedBowl) {
    auto bowl = [](std::span<const double> x) {
        return (x[0] - 1.0) * (x[0] - 1.0) + 10.0 * (x[1] + 2.0) * (x[1] + 2.0) + x[0] * x[1] * 0.5;
    };
    BFGS minimiser(bowl, {4.0, 3.0}, {0.000001, 0.000001});
    const std::vector<double> found = minimiser.FindMinimum();
    // Stationary point of the bowl: 2(x - 1) + y/2 = 0 and 20(y + 2) + x/2 = 0. The step size the
    // first searches cut stays cut, so the search ends where a step gains less than the tolerance:
    // within a few thousandths of the bottom, and within a few millionths of its value.
    const double x = 3.0 / (2.0 - 1.0 / 80.0);
    const double y = -2.0 - x / 40.0;
    EXPECT_NEAR(found[0], x, 5e-3);
    EXPECT_NEAR(found[1], y, 5e-3);
    EXPECT_NEAR(bowl(found), bowl(std::vector{x, y}), 1e-5);
    EXPECT_LT(minimiser.Iterations(), BFGS::kMaxIterations);
}

TEST(BFGSTest, FindMinimumCarriesTheCutStepSizeIntoTheNextSearch) {
    // 3x² from 1: the first search halves twice to a step of 0.25 and lands on -0.5, where the Hessian
    // update makes the next direction the exact Newton step of +0.5. Started afresh at 1 that step would
    // land on 0; carried over, it moves a quarter of it, to -0.375, and so on by quarters.
    std::vector<double> evaluated;
    auto parabola = [&evaluated](std::span<const double> x) {
        evaluated.push_back(x[0]);
        return 3.0 * x[0] * x[0];
    };
    BFGS minimiser(parabola, {1.0}, {0.000001});
    const std::vector<double> found = minimiser.FindMinimum();
    auto near = [&evaluated](double x, double tolerance) {
        return std::ranges::any_of(evaluated, [&](double e) { return std::abs(e - x) < tolerance; });
    };
    EXPECT_TRUE(near(-0.375, 1e-6));
    EXPECT_TRUE(near(-0.28125, 1e-6));
    EXPECT_FALSE(near(0.0, 1e-4)) << "a search started again from the full step";
    EXPECT_NEAR(found[0], 0.0, 2e-3);
    EXPECT_LT(minimiser.Iterations(), BFGS::kMaxIterations);
}

struct StallCase {
    const char* name;
    BFGS::Objective objective;
};

class BFGSStallTest : public testing::TestWithParam<StallCase> {};

// Objectives that never settle end at the iteration bound or earlier, never in an endless loop.
TEST_P(BFGSStallTest, FindMinimumStopsWithinItsBound) {
    BFGS minimiser(GetParam().objective, {0.5, -0.5}, {0.000001, 0.000001});
    minimiser.FindMinimum();
    EXPECT_LE(minimiser.Iterations(), BFGS::kMaxIterations);
}

INSTANTIATE_TEST_SUITE_P(
    BFGS, BFGSStallTest,
    testing::Values(StallCase{"NotANumber",
                              [](std::span<const double>) { return std::numeric_limits<double>::quiet_NaN(); }},
                    StallCase{"Jagged", [](std::span<const double> x) { return std::sin(1e7 * x[0]) + x[1] * x[1]; }}),
    [](const auto& info) { return info.param.name; });

TEST(BFGSTest, AnObjectiveThatFallsForeverRunsToTheBound) {
    // A step of 0.5 makes the finite differences exact, so every iteration moves one unit downhill.
    BFGS minimiser([](std::span<const double> x) { return -x[0]; }, {0.0}, {0.5});
    const std::vector<double> found = minimiser.FindMinimum();
    EXPECT_EQ(minimiser.Iterations(), BFGS::kMaxIterations);
    EXPECT_EQ(found[0], static_cast<double>(BFGS::kMaxIterations));
}

TEST(BFGSTest, AFlatObjectiveKeepsTheStartingPoint) {
    BFGS minimiser([](std::span<const double>) { return 5.0; }, {0.5, -0.5}, {0.000001, 0.000001});
    EXPECT_EQ(minimiser.FindMinimum(), (std::vector{0.5, -0.5}));
    EXPECT_LE(minimiser.Iterations(), 1);
}

}  // namespace
