/*
 * Checks how the limits on web answers and time-outs are read from the settings and then applied.
 * One test feeds rows of JSON through FromSettings and compares both the values that come out and
 * the captured log; the others build WebLimits and AnswerBuffer directly with small numbers. The
 * log capture is shared state, so it is cleared before each row is read.
 */
#include "platform/services/web/WebLimits.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

using engine::AnswerBuffer;
using engine::WebLimits;
using nlohmann::json;

TEST(WebLimits, SettingsOutOfRangeOrOfTheWrongTypeKeepTheDefaultsWithAWarning) {
    struct Case {
        json section;
        std::size_t maxAnswerBytes;
        int defaultTimeoutSeconds;
        const char* warning;  // "" when none is expected
    };
    // A null section is silent, while an empty array is the wrong type and warns. 1e12 is whole in
    // value, but the JSON library stores it as a float, so it fails as not a whole number.
    // 18446744073709551615 is stored as an unsigned integer and would turn into -1 if narrowed to
    // a signed type, so its range has to be judged before that.
    const Case cases[] = {
        {json(), WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds, ""},
        {{{"maxAnswerBytes", 1024}, {"defaultTimeoutSeconds", 2}}, 1024, 2, ""},
        {{{"maxAnswerBytes", 0}}, WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds,
         "Setting /web/maxAnswerBytes is out of range"},
        {{{"maxAnswerBytes", -5}}, WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds,
         "Setting /web/maxAnswerBytes is out of range"},
        {{{"maxAnswerBytes", 1.5}}, WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds,
         "Setting /web/maxAnswerBytes is not a whole number"},
        {{{"defaultTimeoutSeconds", 0}}, WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds,
         "Setting /web/defaultTimeoutSeconds is out of range"},
        {{{"defaultTimeoutSeconds", 1e12}}, WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds,
         "Setting /web/defaultTimeoutSeconds is not a whole number"},
        {{{"defaultTimeoutSeconds", 18446744073709551615u}}, WebLimits::kDefaultMaxAnswerBytes,
         WebLimits::kDefaultTimeoutSeconds, "Setting /web/defaultTimeoutSeconds is out of range"},
        {{{"defaultTimeoutSeconds", "30"}}, WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds,
         "Setting /web/defaultTimeoutSeconds is not a whole number"},
        {json::array(), WebLimits::kDefaultMaxAnswerBytes, WebLimits::kDefaultTimeoutSeconds,
         "Setting /web is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.dump());
        engine::Log::ClearCapture();
        const WebLimits limits = WebLimits::FromSettings(c.section);

        EXPECT_EQ(limits.maxAnswerBytes, c.maxAnswerBytes);
        EXPECT_EQ(limits.defaultTimeoutSeconds, c.defaultTimeoutSeconds);
        if (*c.warning) {
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, c.warning));
        } else {
            // With no warning expected, the capture must hold no line whatever.
            EXPECT_TRUE(engine::Log::Captured().empty());
        }
    }
}

TEST(WebLimits, EveryRequestGetsAFiniteTimeOut) {
    const WebLimits limits{.maxAnswerBytes = 1, .defaultTimeoutSeconds = 7};
    EXPECT_EQ(limits.TimeoutFor(3), 3);
    // Zero and negative values count as no time-out given and become the default of 7.
    EXPECT_EQ(limits.TimeoutFor(0), 7);
    EXPECT_EQ(limits.TimeoutFor(-1), 7);
}

TEST(AnswerBuffer, RefusesTheChunkThatWouldPassTheLimitAndAllAfterIt) {
    AnswerBuffer buffer(10);
    EXPECT_TRUE(buffer.Append("12345"));
    EXPECT_TRUE(buffer.Append("67890"));  // exactly the limit
    EXPECT_FALSE(buffer.Overflowed());
    EXPECT_FALSE(buffer.Append("!"));
    EXPECT_TRUE(buffer.Overflowed());
    // By size an empty chunk would fit, but a buffer that has overflowed stays closed, so nothing
    // can be joined on after a gap.
    EXPECT_FALSE(buffer.Append(""));
    EXPECT_EQ(buffer.Held(), 10u);
    EXPECT_EQ(buffer.Take(), "1234567890");
}
