/*
 * Compares single points and lists of points and returns an assertion result, so a failed
 * expectation prints the values involved. The list form checks the lengths, then passes each pair
 * to the point form and stops at the first mismatch.
 */
#pragma once
// Tolerant comparisons of points for the geometry tests, with readable failure messages.
#include <cmath>
#include <span>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/engine/Math.h"

inline std::string Describe(engine::Vector3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

inline testing::AssertionResult VectorNear(engine::Vector3 actual, engine::Vector3 expected,
                                           float tolerance = 1e-5f) {
    // Each axis is checked separately and the limit is inclusive, so a tolerance of zero demands
    // equal coordinates. A NaN fails, because comparisons with it are false.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << Describe(actual) << " is not within " << tolerance << " of "
                                       << Describe(expected);
}

inline testing::AssertionResult PointsNear(std::span<const engine::Vector3> actual,
                                           std::span<const engine::Vector3> expected, float tolerance = 1e-5f) {
    // Checking the sizes first keeps the loop from indexing past the end of the shorter list.
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure() << actual.size() << " points where " << expected.size()
                                           << " were expected";
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        testing::AssertionResult result = VectorNear(actual[i], expected[i], tolerance);
        if (!result) return testing::AssertionFailure() << "point " << i << ": " << result.message();
    }
    return testing::AssertionSuccess();
}
