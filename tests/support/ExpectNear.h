#pragma once
// Engine values compared a coordinate at a time within a thousandth of a unit (a screen pixel, a world
// unit): what float arithmetic leaves of an exact position. Header-only.
#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace testsupport {

inline constexpr float kNearEnough = 1e-3f;

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kNearEnough);
    EXPECT_NEAR(actual.y, expected.y, kNearEnough);
    EXPECT_NEAR(actual.z, expected.z, kNearEnough);
}

inline void ExpectNear(engine::Rect actual, engine::Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, kNearEnough);
    EXPECT_NEAR(actual.y, expected.y, kNearEnough);
    EXPECT_NEAR(actual.width, expected.width, kNearEnough);
    EXPECT_NEAR(actual.height, expected.height, kNearEnough);
}

}  // namespace testsupport
