/*
 * Checks that RateLevels starts at the initial position and adds the step up to a hundred times,
 * stopping early at the integer limit.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "gameplay/RemoteTuning.h"

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
}

TEST(RateLevels, AnInitialPositionThenAHundredRemindersOrTheInitialAlone) {
    const std::vector<int> series = RemoteTuning::RateLevels(5, 10);
    ASSERT_EQ(series.size(), 101u);
    EXPECT_EQ(series[0], 5);
    EXPECT_EQ(series[1], 15);
    EXPECT_EQ(series[2], 25);
    // The hundredth reminder: 5 + 100 * 10.
    EXPECT_EQ(series.back(), 1005);
    for (const int remind : {0, -3}) EXPECT_EQ(RemoteTuning::RateLevels(7, remind), std::vector<int>{7}) << remind;
}

TEST(RateLevels, TheSeriesStopsBeforeItWouldPassTheIntegerRange) {
    struct Case {
        int initial, remind;
        std::vector<int> expected;
    };
    // From kMax - 5 another 10 would overflow, so the series ends there. A value of exactly kMax
    // is still allowed.
    const Case cases[] = {
        {kMax - 25, 10, {kMax - 25, kMax - 15, kMax - 5}},
        {kMax, 1, {kMax}},
        {1, kMax, {1}},
        {0, kMax, {0, kMax}},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteTuning::RateLevels(c.initial, c.remind), c.expected) << c.initial;
}
