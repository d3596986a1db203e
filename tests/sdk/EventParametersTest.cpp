/*
 * Checks the text form of each kind of parameter value.
 */
#include "sdk/analytics/EventParameters.h"

#include <gtest/gtest.h>

using namespace SDK::Analytics;

TEST(EventParameters, EachValueHasTheTextFormTheServicesPrint) {
    // An enum value prints its name, not its number, a whole double drops its fraction (3.0 gives
    // 3), and a JSON string loses its quotes.
    const struct {
        ParameterValue value;
        const char* text;
    } cases[] = {
        {std::string("L1"), "L1"},
        {int32_t{-5}, "-5"},
        {12.5, "12.5"},
        {3.0, "3"},
        {true, "True"},
        {false, "False"},
        {Decimal{"0.99"}, "0.99"},
        {EnumValue{"EUR", 44}, "EUR"},
        {nlohmann::json("text"), "text"},
        {nlohmann::json({{"a", 1}}), R"({"a":1})"},
        {nlohmann::json(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParameterText(c.value), c.text);
}
