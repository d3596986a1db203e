// The game's own reports reach the analytics services through the router: the level events with their
// parameters in order, the screens' custom keys and the sound switch events.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "support/GameSession.h"

using testsupport::GameSession;

namespace {

// The whole line must match, so spacing and parameter order count too.
bool Logged(const std::string& line) {
    for (const auto& entry : engine::Log::Captured()) {
        if (entry.text == line) return true;
    }
    return false;
}

// Counts the log entries that match service, kind and name together, so that a report delivered
// twice fails a check for 1.
int Delivered(GameSession& s, const std::string& service, const std::string& kind, const std::string& name) {
    int count = 0;
    for (const auto& event : s.engine().eventLog().Events()) {
        count += event.service == service && event.kind == kind && event.name == name;
    }
    return count;
}

TEST(AnalyticsRouting, TheGamesReportsGoThroughTheRouterToEachService) {
    GameSession s;
    // No frame is stepped first: the level start must already be reported when the session's
    // constructor returns.
    EXPECT_TRUE(Logged("Report event: level_start (  level_number = 1  level_name = L1  )"));
    EXPECT_EQ(Delivered(s, "analytics", "event", "level_start"), 1);
    EXPECT_EQ(Delivered(s, "social", "app_event", "level_start"), 1);
    // One level start reaches this service in two forms, a design event and a progression event.
    EXPECT_EQ(Delivered(s, "gameplay-analytics", "design", "level_start_one_1"), 1);
    EXPECT_EQ(Delivered(s, "gameplay-analytics", "progression", "Start"), 1);
    EXPECT_TRUE(Logged("Firebase set custom key (active_screens = GameScreen)"));
    EXPECT_TRUE(Logged("Firebase set custom key (game_session = 1)"));
    // The text stops after the key, so the key must not have been logged with any value.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Info, "Firebase set custom key (is_level_started"));

    ASSERT_TRUE(s.TapWhenShown("SettingsButton"));
    // The first tap switches the sound off, hence sounds_off.
    ASSERT_TRUE(s.TapWhenShown("SoundButton"));
    EXPECT_TRUE(Logged("Report event: sounds_off"));
    EXPECT_EQ(Delivered(s, "analytics", "event", "sounds_off"), 1);
    EXPECT_EQ(Delivered(s, "social", "app_event", "sounds_off"), 1);
}

}  // namespace
