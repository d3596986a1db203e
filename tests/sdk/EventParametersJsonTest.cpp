/*
 * Checks how a JSON object becomes a typed parameter list in its original order, and which inputs
 * give no list at all.
 */
#include "sdk/analytics/EventParametersJson.h"

#include <gtest/gtest.h>

using namespace SDK::Analytics;

TEST(EventParametersJson, ParametersBuiltAsJsonKeepTheirOrderAndTypes) {
    nlohmann::ordered_json object = {{"level_number", 1}, {"level_name", "L1"}, {"reward", true}};
    object["time"] = 12.5;
    // This is 2 to the power of 32, too large for int32_t, so it is expected as a double.
    object["big"] = 4294967296LL;
    object["list"] = {1, 2};
    const EventParameters parameters = ParametersFromJson(object);
    ASSERT_TRUE(parameters);
    const ParameterList expected = {{"level_number", int32_t{1}}, {"level_name", std::string("L1")},
                                    {"reward", true},              {"time", 12.5},
                                    {"big", 4294967296.0},         {"list", nlohmann::json({1, 2})}};
    EXPECT_EQ(*parameters, expected);
    // Null and arrays give no parameters, while an empty object gives a list that exists but is
    // empty.
    EXPECT_FALSE(ParametersFromJson(nullptr));
    EXPECT_FALSE(ParametersFromJson(nlohmann::ordered_json::array()));
    EXPECT_EQ(ParametersFromJson(nlohmann::ordered_json::object()), ParameterList{});
}
