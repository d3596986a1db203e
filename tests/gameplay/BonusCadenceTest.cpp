#include "gameplay/BonusCadence.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

TEST(BonusCadence, EveryLthSolveEarnsOneAndTheOthersShowTheWayToIt) {
    struct Case {
        int cadence;
        int solvedBefore;
        bool earns;
        float percentBefore;
    };
    const Case cases[] = {
        {3, 2, true, 200.0f / 3.0f},
        {3, 3, false, 0.0f},
        {4, 1, false, 25.0f},
        {4, kMax, false, 75.0f},  // the count stays at the top instead of wrapping
        {0, 5, false, 0.0f},      // no cadence: nothing earned, nothing to show
        {0, -1, true, 0.0f},
        {-1, 7, true, 0.0f},      // no remainder is left by −1, and no overflow at the bottom of the range
        {-1, std::numeric_limits<int>::min(), true, 0.0f},
    };
    for (const Case& c : cases) {
        const BonusCadence cadence(c.cadence);
        EXPECT_EQ(cadence.Earns(c.solvedBefore), c.earns) << c.cadence << " " << c.solvedBefore;
        EXPECT_FLOAT_EQ(cadence.Percent(c.solvedBefore), c.percentBefore) << c.cadence << " " << c.solvedBefore;
    }
}

}  // namespace
