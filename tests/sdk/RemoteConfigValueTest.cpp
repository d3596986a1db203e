/*
 * Checks how the authored text of a remote config default becomes a typed value, and how a list of
 * such texts becomes the defaults. RemoteConfigValue does the parsing and throws when a whole
 * number does not fit; BuildDefaults turns that failure into an error line and goes on with the
 * next key. The log line and the summary then print the typed values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"
#include "sdk/analytics/remoteconfig/RemoteConfigValue.h"

using namespace SDK::Analytics::RemoteConfig;

// Digits alone give an integer, and a comma serves as the decimal point, so "1,5" is 1.5. A sign,
// an exponent, a space or a trailing point leaves the text a string.
TEST(RemoteConfigValue, DefaultTextsParseByTheTable) {
    const struct {
        const char* text;
        TypedValue expected;
    } cases[] = {
        {"TRUE", true},
        {"False", false},
        {"True ", std::string("True ")},
        {"-1", std::string("-1")},
        {"+1", std::string("+1")},
        {"5.", std::string("5.")},
        {"1e3", std::string("1e3")},
        {".5", 0.5},
        {"007", int32_t{7}},
        {"", std::string()},
        {"3", int32_t{3}},
        {"0.25", 0.25},
        {"1,5", 1.5},
        {"1.2.3", std::string("1.2.3")},
        {" 3", std::string(" 3")},
        {"2147483647", int32_t{2147483647}},
    };
    for (const auto& c : cases) {
        const RemoteConfigValue value("k", c.text);
        EXPECT_EQ(value.GetValue(), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(value.Value(), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(value.value, c.text);  // the authored text stays as it was
    }
}

TEST(RemoteConfigValue, AnIntegerBeyondThirtyTwoBitsIsAnError) {
    // One more than the largest int32_t; it must not fall back to a double or a string.
    const RemoteConfigValue value("big", "2147483648");
    EXPECT_THROW(value.GetValue(), RemoteConfigError);
}

TEST(RemoteConfigDefaults, BuildInOrderAndLeaveOutBadAndRepeatedKeysWithAnErrorLine) {
    engine::Log::ClearCapture();
    // 4294967301 is 2^32 + 5, which would pass as 5 if cut to 32 bits. Of the two entries for "a"
    // the first one wins.
    const Defaults defaults = BuildDefaults({{"a", "true"}, {"big", "4294967301"}, {"b", "3"}, {"a", "7"}, {"c", "x"}});
    const Defaults expected = {{"a", true}, {"b", int32_t{3}}, {"c", std::string("x")}};
    EXPECT_EQ(defaults, expected);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "big"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Analytics Remote config key a is declared twice"));
}

TEST(RemoteConfigDefaults, LogLineAndSummaryShowTheTypedDefaults) {
    const Defaults defaults = {{"a", true}, {"b", int32_t{3}}, {"c", 0.5}, {"d", std::string("x")}};
    EXPECT_EQ(DefaultsLogLine(defaults),
              "Analytics Remote config defaults:\n\n True a:True\n 3 b:3\n 0.5 c:0.5\n x d:x");
    EXPECT_EQ(DefaultsSummary({{"a", true}, {"b", int32_t{3}}}), "a: True,b: 3");
    EXPECT_EQ(DefaultsSummary({}), "");
}
