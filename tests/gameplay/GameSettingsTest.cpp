// The "game" settings section: each configured value of the controller, and a bad one kept at its
// default with a warning naming it.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameSettings.h"
#include "platform/engine/Log.h"

using engine::Log;
using engine::LogLevel;
using nlohmann::json;

namespace {

TEST(GameSettings, EachConfiguredValueIsReadAndABadOneKeepsItsDefaultWithAWarning) {
    const GameSettings defaults;
    const struct {
        const char* name;
        json section;
        GameSettings read;
        const char* warning;  // null: none
    } cases[] = {
        {"absent", nullptr, defaults, nullptr},
        {"empty", json::object(), defaults, nullptr},
        {"not an object", 4, defaults, "Setting /game has the wrong type; using the defaults"},
        {"every value",
         {{"levelToShowBonus", 4},
          {"drawRange", 0.75},
          {"testInternetConnection", true},
          {"testInternetConnected", true}},
         {4, 0.75f, true, true},
         nullptr},
        {"cadence 0: no bonus levels", {{"levelToShowBonus", 0}}, defaults, nullptr},
        {"negative cadence", {{"levelToShowBonus", -1}}, defaults, "Setting /game/levelToShowBonus must lie between 0"},
        {"cadence as text", {{"levelToShowBonus", "4"}}, defaults, "Setting /game/levelToShowBonus has the wrong type"},
        {"cadence beyond an int", {{"levelToShowBonus", 1e12}}, defaults, "/game/levelToShowBonus has the wrong type"},
        {"zero range", {{"drawRange", 0}}, defaults, "Setting /game/drawRange must be a positive number of world"},
        {"negative range", {{"drawRange", -0.5}}, defaults, "Setting /game/drawRange must be a positive number"},
        {"range as text", {{"drawRange", "wide"}}, defaults, "Setting /game/drawRange has the wrong type"},
        {"override as a number", {{"testInternetConnection", 1}}, defaults,
         "Setting /game/testInternetConnection has the wrong type"},
        {"one bad value, the others read", {{"drawRange", true}, {"testInternetConnected", true}},
         {0, 0.5f, false, true}, "Setting /game/drawRange has the wrong type"},
    };
    for (const auto& c : cases) {
        Log::ClearCapture();
        EXPECT_EQ(GameSettings::Read(c.section), c.read) << c.name;
        if (c.warning) {
            EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.warning)) << c.name;
        } else {
            EXPECT_FALSE(Log::Contains(LogLevel::Warning, "")) << c.name;
        }
    }
}

}  // namespace
