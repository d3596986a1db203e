#include "platform/services/SettingsSection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/Log.h"

namespace {

// A whole number is taken only when the field's type holds it: a converted value past the type's range
// would wrap and could land inside a checked range.
TEST(SettingsSection, AWholeNumberIsTakenOnlyWhenItsFieldCanHoldIt) {
    struct Case {
        const char* json;
        bool taken;
    };
    const Case cases[] = {
        {"7", true},           {"-2147483648", true}, {"2147483647", true},         {"2147483648", false},
        {"4294967297", false}, {"-2147483649", false}, {"18446744073709551615", false}, {"7.5", false},
    };
    for (const Case& c : cases) {
        engine::Log::ClearCapture();
        const nlohmann::json section = nlohmann::json::parse(std::string(R"({"count": )") + c.json + "}");
        int count = 3;
        engine::SettingsSection(section, "/store").Read("count", count);
        EXPECT_EQ(count != 3 || std::string(c.json) == "3", c.taken) << c.json;
        EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Warning, "Setting /store/count has the wrong type"), !c.taken)
            << c.json;
    }
}

TEST(SettingsSection, AnUnsignedFieldRefusesANegativeNumber) {
    const nlohmann::json section = nlohmann::json::parse(R"({"bytes": -1, "most": 4294967295})");
    std::uint32_t bytes = 10;
    std::uint32_t most = 0;
    const engine::SettingsSection read(section, "/web");
    read.Read("bytes", bytes);
    read.Read("most", most);
    EXPECT_EQ(bytes, 10u);
    EXPECT_EQ(most, 4294967295u);
}

// 4294967297 converted to an int is 1, inside 0..100: it must still be refused.
TEST(SettingsSection, AWrappedNumberDoesNotPassARangeCheck) {
    engine::Log::ClearCapture();
    const nlohmann::json section = nlohmann::json::parse(R"({"failures": 4294967297})");
    int failures = 0;
    engine::SettingsSection(section, "/store").ReadBetween("failures", failures, 0, 100);
    EXPECT_EQ(failures, 0);
}

}  // namespace
