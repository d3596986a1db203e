/*
 * Runs one table of texts through both overloads of a number reader, float and double, and
 * compares the error code, the characters consumed and the value with what std::from_chars gives.
 * A separate test checks that reading respects the end pointer when more digits follow it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/FromChars.h"

namespace {

struct Case {
    std::string text;
    std::errc error;
    std::size_t used;  // characters read
    double value;      // when read
};

class FromCharsTest : public ::testing::TestWithParam<Case> {};

// What std::from_chars does with the same text.
TEST_P(FromCharsTest, ReadsLikeFromChars) {
    const Case& c = GetParam();
    for (const bool single : {false, true}) {
        // A value that no text in the table produces, so a failed read that writes to its output
        // shows up.
        double wide = -7.0;
        float narrow = -7.0f;
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        const auto [ptr, error] = single ? engine::FromChars(first, last, narrow) : engine::FromChars(first, last, wide);
        const double value = single ? static_cast<double>(narrow) : wide;
        EXPECT_EQ(error, c.error) << c.text;
        // The end pointer is not compared for invalid input, so the 0 in those rows' used column
        // is not checked.
        if (c.error != std::errc::invalid_argument) {
            EXPECT_EQ(static_cast<std::size_t>(ptr - first), c.used) << c.text;
        }
        if (c.error == std::errc()) {
            // NaN is unequal to itself, so EXPECT_EQ would fail even for a right result.
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(value)) << c.text;
            } else {
                // The expected value is narrowed first for float: -0.1 as a float, widened again,
                // is not the double -0.1.
                EXPECT_EQ(value, single ? static_cast<double>(static_cast<float>(c.value)) : c.value) << c.text;
            }
        } else {
            EXPECT_EQ(value, -7.0) << c.text << ": left as it was";
        }
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// In "3e2x" reading stops before the x, after 3 characters worth 300. "1e999999" is well formed,
// so all 8 characters count as read although the value fits neither type.
INSTANTIATE_TEST_SUITE_P(Texts, FromCharsTest, ::testing::Values(
    Case{"1.25", std::errc(), 4, 1.25},
    Case{"-0.1", std::errc(), 4, -0.1},
    Case{"3e2x", std::errc(), 3, 300.0},
    Case{"7.", std::errc(), 2, 7.0},
    Case{".5", std::errc(), 2, 0.5},
    Case{"inf", std::errc(), 3, kInf},
    Case{"-infinity", std::errc(), 9, -kInf},
    Case{"nan", std::errc(), 3, std::numeric_limits<double>::quiet_NaN()},
    Case{"0x10", std::errc(), 1, 0.0},   // no hexadecimal: the 0 alone
    Case{"-0x1p3", std::errc(), 2, -0.0},
    Case{"", std::errc::invalid_argument, 0, 0},
    Case{"+1", std::errc::invalid_argument, 0, 0},
    Case{" 1", std::errc::invalid_argument, 0, 0},
    Case{"\t1", std::errc::invalid_argument, 0, 0},
    Case{"-", std::errc::invalid_argument, 0, 0},
    Case{"- 1", std::errc::invalid_argument, 0, 0},
    Case{"abc", std::errc::invalid_argument, 0, 0},
    Case{"1e999999", std::errc::result_out_of_range, 8, 0}));

TEST(FromChars, StopsAtTheEndOfTheRangeNotAtTheTerminator) {
    const std::string text = "12345";
    double value = 0;
    // The range holds just "12"; a reader that ran on to the terminator would return 12345.
    const auto [ptr, error] = engine::FromChars(text.data(), text.data() + 2, value);
    EXPECT_EQ(error, std::errc());
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(ptr, text.data() + 2);
}

}  // namespace
