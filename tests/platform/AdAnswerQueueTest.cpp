// The local ad network's answers in waiting: they run in the order they fall due, answers due at the same
// time in the order they were added, and one added while the queue runs waits for the next run.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/ads/AdAnswerQueue.h"

using engine::AdAnswerQueue;

TEST(AdAnswerQueue, RunsWhatIsDueByTimeThenByTheOrderItCameIn) {
    AdAnswerQueue queue;
    std::string ran;
    queue.Add(2.0, [&] { ran += "late;"; });
    queue.Add(1.0, [&] { ran += "first;"; });
    queue.Add(1.5, [&] { ran += "third;"; });
    queue.Add(1.0, [&] { ran += "second;"; });
    queue.Add(9.0, [&] { ran += "not yet;"; });

    queue.RunDue(2.0);
    EXPECT_EQ(ran, "first;second;third;late;");
    EXPECT_FALSE(queue.empty());
    queue.RunDue(9.0);
    EXPECT_EQ(ran, "first;second;third;late;not yet;");
    EXPECT_TRUE(queue.empty());
}

TEST(AdAnswerQueue, AnAnswerAddedWhileItRunsWaitsForTheNextRunEvenWhenDue) {
    AdAnswerQueue queue;
    std::string ran;
    queue.Add(1.0, [&] {
        ran += "outer;";
        queue.Add(0.5, [&] { ran += "inner;"; });
    });

    queue.RunDue(1.0);
    EXPECT_EQ(ran, "outer;");
    queue.RunDue(1.0);
    EXPECT_EQ(ran, "outer;inner;");
}
