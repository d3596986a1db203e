/*
 * Checks the conversion between HTML colour text and float colours in both directions, including
 * the text that must be refused.
 */
#include "platform/engine/HtmlColor.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Color;

TEST(HtmlColor, ParsesEveryForm) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Short forms double each digit, so the 8 in "#f008" becomes 0x88, which is 136. Names ignore
    // case, and alpha is 1 unless given.
    const Case cases[] = {
        {"#F00", {1, 0, 0, 1}},
        {"#f008", {1, 0, 0, 136 / 255.0f}},
        {"#00FF00", {0, 1, 0, 1}},
        {"#0000ff33", {0, 0, 1, 51 / 255.0f}},
        {"NaVy", {0, 0, 128 / 255.0f, 1}},
        {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ParseHtmlColor(c.text), c.expected) << c.text;
    }
}

TEST(HtmlColor, RejectsWhatIsNoColour) {
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#GGG", "FF0000", "re d", " red", "#FF00001"}) {
        EXPECT_FALSE(engine::ParseHtmlColor(text).has_value()) << text;
    }
}

TEST(HtmlColor, WritesClampedRoundedDigits) {
    // 0.5 × 255 is 127.5 and rounds to 128, hex 80; 0.25 gives 63.75, then 64, hex 40. Alpha is
    // not written.
    EXPECT_EQ(engine::ToHtmlStringRGB({1, 0.5f, 0.25f, 0}), "FF8040");
    // Below the range gives 00, above it FF, and NaN counts as 0.
    EXPECT_EQ(engine::ToHtmlStringRGB({-1, 7, std::nanf(""), 1}), "00FF00");
}
