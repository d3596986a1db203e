/*
 * Checks the free helper functions for text, time, numbers, colours, points and mail links, mostly
 * by tables of inputs and expected results. The helpers that report bad input do so through the
 * log, so those tests clear the capture first and then look for the message. Random helpers are
 * checked by what must hold for any draw. The mail tests need a system service installed, which a
 * small fixture provides and which records the opened addresses.
 */
#include "interface/Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/system/System.h"
#include "platform/engine/ServiceRegistry.h"

namespace {

TEST(Extensions, LevenshteinDistanceAndSimilarity) {
    struct Case {
        const char* first;
        const char* second;
        int distance;
        double similarity;
    };
    // Similarity is 1 minus the distance divided by the longer length: "flaw" and "lawn" need 2
    // edits over 4 characters, which gives 0.5. Lengths count characters too: "café" against
    // "cafe" is 1 edit over 4, hence 0.75.
    const Case cases[] = {
        {"flaw", "lawn", 2, 0.5},
        {"", "abc", 3, 0.0},
        {"abc", "", 3, 0.0},
        {"abc", "abc", 0, 1.0},
        {"kitten", "sitting", 3, 1.0 - 3.0 / 7.0},
        {"Abc", "abc", 1, 1.0 - 1.0 / 3.0},     // ordinal: case counts
        {"caf\xC3\xA9", "cafe", 1, 0.75},       // one character, though two bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(Extensions::LevenshteinDistance(c.first, c.second), c.distance);
        EXPECT_DOUBLE_EQ(Extensions::CalculateSimilarity(c.first, c.second), c.similarity);
    }
}

// The saturated result at the end equals the largest 32-bit integer read as hundredths of a
// second: 2147483647 / 100 is 21474836 s, that is 357913 minutes and 56 seconds.
TEST(Extensions, ElapsedToTimeFormat) {
    EXPECT_EQ(Extensions::ElapsedToTimeFormat(75.5f), "01:15");
    EXPECT_EQ(Extensions::ElapsedToTimeFormat(6000.0f), "100:00");
    EXPECT_EQ(Extensions::ElapsedToTimeFormat(0.0f), "00:00");
    EXPECT_EQ(Extensions::ElapsedToTimeFormat(59.999f), "00:59");  // truncated, never rounded up
    EXPECT_EQ(Extensions::ElapsedToTimeFormat(-5.0f), "00:-05");  // each part keeps its own sign
    // Far past the integer range: saturates rather than overflowing.
    EXPECT_EQ(Extensions::ElapsedToTimeFormat(1e30f), "357913:56");
}

TEST(Extensions, SplitCamelCase) {
    // A blank goes before each capital, even within a run of them, but the result neither starts
    // nor ends with one.
    EXPECT_EQ(Extensions::SplitCamelCase("LevelCompleteScreen"), "Level Complete Screen");
    EXPECT_EQ(Extensions::SplitCamelCase("ABC"), "A B C");
    EXPECT_EQ(Extensions::SplitCamelCase("already spaced "), "already spaced");
    EXPECT_EQ(Extensions::SplitCamelCase(""), "");
}

TEST(Extensions, RandomExceptNeverReturnsAnExcludedValue) {
    const std::array<int, 2> excluded = {1, 3};
    std::set<int> seen;
    // Three values remain, so 300 draws practically cannot miss one; the set shows both that no
    // excluded value comes up and that each allowed one does.
    for (int i = 0; i < 300; ++i) seen.insert(Extensions::RandomExcept(5, excluded));
    EXPECT_EQ(seen, (std::set<int>{0, 2, 4}));
}

TEST(Extensions, RandomExceptWithNothingLeftSaysSo) {
    // Emptied first, so that the error found below must come from this call.
    engine::Log::ClearCapture();
    const std::array<int, 3> all = {0, 1, 2};
    EXPECT_EQ(Extensions::RandomExcept(3, all), -1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "RandomExcept"));
}

TEST(Extensions, ShuffleKeepsTheElements) {
    // A fixed seed makes the order repeatable, so the check that it changed cannot fail by chance.
    Extensions::Random().seed(7);
    std::vector<int> values(20);
    for (int i = 0; i < 20; ++i) values[i] = i;
    std::vector<int> shuffled = values;
    Extensions::Shuffle(shuffled);
    EXPECT_NE(shuffled, values);
    std::ranges::sort(shuffled);
    EXPECT_EQ(shuffled, values);
}

TEST(Extensions, ClampCountsRoundBelowTheRange) {
    struct Case {
        int value;
        int range;
        int expected;
    };
    // The period is one less than the range: 7 in 4 gives 7 % 3 = 1, and 3 in 4 is already back at
    // 0. Negative values give 0, and so do ranges of 1 and 0, where the period would be no valid
    // divisor.
    const Case cases[] = {{7, 4, 1}, {7, 2, 0}, {-3, 4, 0}, {0, 4, 0}, {2, 4, 2}, {3, 4, 0}, {5, 1, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::Clamp(c.value, c.range), c.expected) << c.value << " in " << c.range;
    }
}

TEST(Extensions, ColourTexts) {
    EXPECT_EQ(Extensions::ToColor("#FF0000"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Extensions::ToColor("#00ff0080"), engine::Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(Extensions::ToColor("navy"), engine::Color(0, 0, 128 / 255.0f, 1));
    engine::Log::ClearCapture();
    for (const char* text : {"no colour", "#12345", "#GG0000", "", "#"}) {
        EXPECT_EQ(Extensions::ToColor(text), engine::Color(0, 0, 0, 0)) << text;
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "'no colour' is no colour"));

    // Alpha is dropped and each channel is clamped, then rounded: 0.5 * 255 = 127.5 becomes 80 in
    // hexadecimal, 0.25 * 255 = 63.75 becomes 40, while 2 and -1 end at FF and 00.
    EXPECT_EQ(Extensions::ToHtmlColor(engine::Color(1, 0.5f, 0, 0.2f)), "#FF8000");
    EXPECT_EQ(Extensions::ToHtmlColor(engine::Color(2, -1, 0.25f)), "#FF0040");
}

TEST(Extensions, CenterOfTheBoundingBox) {
    // The middle of the extent, not the average: x runs from 0 to 4 and y from 0 to 3, giving (2,
    // 1.5), where the average would be (1.5, 1.25).
    const std::vector<engine::Vector2> flat = {{0, 0}, {4, 1}, {1, 3}, {1, 1}};
    EXPECT_EQ(Extensions::Center(flat), engine::Vector2(2, 1.5f));
    const std::vector<engine::Vector3> spatial = {{-2, 0, 1}, {2, 4, 5}};
    EXPECT_EQ(Extensions::Center(spatial), engine::Vector3(0, 2, 3));
}

class MailTest : public ::testing::Test {
protected:
    engine::HeadlessSystemServices system{"Penstroke", engine::RuntimePlatform::Android};
    // Declared after the service it refers to, so it is destroyed first.
    engine::ScopedService<engine::SystemServices> installed{system};
};

TEST_F(MailTest, EscapeURLWritesBlanksAsPercent20AndEscapesAPlus) {
    EXPECT_EQ(Extensions::EscapeURL("one two+three"), "one%20two%2Bthree");
    EXPECT_EQ(Extensions::EscapeURL("a&b=c?d"), "a%26b%3Dc%3Fd");
    EXPECT_EQ(Extensions::EscapeURL(""), "");
}

TEST_F(MailTest, MailToEscapesSubjectAndBodyButNotTheAddress) {
    Extensions::MailTo("dev+games@example.com", "Pen Stroke 2", "Hi there + more");
    ASSERT_EQ(system.OpenedUrls().size(), 1u);
    EXPECT_EQ(system.OpenedUrls()[0],
              "mailto:dev+games@example.com?subject=Pen%20Stroke%202&body=Hi%20there%20%2B%20more");
}

}  // namespace
