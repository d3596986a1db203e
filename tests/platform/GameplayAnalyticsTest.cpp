/*
 * Checks the local gameplay analytics library: its delayed start, the events it passes to the
 * engine's event log, its pausable timers and the behaviour it reads from settings. Initialize
 * begins a wait that advances with engine frames; an event added before it ends is dropped with a
 * warning, and a later one lands in the event log. Timers follow WallClock instead, so their test
 * installs a manual clock and runs no frames.
 */
#include "platform/services/gameplayanalytics/GameplayAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"
#include "support/TempFolder.h"

using engine::GameplayAnalyticsClient;
using engine::LocalGameplayAnalytics;
using nlohmann::json;

namespace {

class GameplayAnalyticsTest : public ::testing::Test {
protected:
    // Runs after the engine member has been built, so lines from its start are cleared too and
    // cannot satisfy a log check.
    GameplayAnalyticsTest() { engine::Log::ClearCapture(); }
    // The manual clock is a local of the test body and no longer exists here. Clearing the source
    // keeps the engine's teardown and later tests from calling into it.
    ~GameplayAnalyticsTest() override { engine::WallClock::SetSource({}); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame(0.1f);
    }
    int Logged() { return static_cast<int>(game.eventLog().Events().size()); }

    testsupport::TempFolder folder;
    engine::Engine game{{folder.path()}};
};

TEST_F(GameplayAnalyticsTest, TakesUpItsInitializationAfterTheLatencyAndDropsEarlierEvents) {
    LocalGameplayAnalytics library({.initLatencySeconds = 0.25f});
    library.Initialize();
    // A second call only warns and does not restart the wait, yet it is counted: InitializeCalls
    // gives 2 below.
    library.Initialize();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Gameplay analytics: already initialized"));
    library.AddDesignEvent("early", 0, std::nullopt, false);
    EXPECT_EQ(Logged(), 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "design event early dropped, not initialized"));

    // Two frames of 0.1 seconds make 0.2, short of the 0.25 latency; two more make 0.4 and pass
    // it.
    Frames(2);
    EXPECT_FALSE(library.IsInitialized());
    Frames(2);
    EXPECT_TRUE(library.IsInitialized());
    EXPECT_EQ(library.InitializeCalls(), 2);
    library.AddDesignEvent("level_start_one_1", 0, std::nullopt, false);
    ASSERT_EQ(Logged(), 1);
    const auto event = game.eventLog().Events()[0];
    EXPECT_EQ(event.service, "gameplay-analytics");
    EXPECT_EQ(event.kind, "design");
    EXPECT_EQ(event.name, "level_start_one_1");
    EXPECT_EQ(event.params, (json{{"value", 0.0}}));
}

TEST_F(GameplayAnalyticsTest, AFailedInitializationNeverComesUp) {
    LocalGameplayAnalytics library({.initLatencySeconds = 0.0f, .initFails = true});
    library.Initialize();
    Frames(20);
    EXPECT_FALSE(library.IsInitialized());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Gameplay analytics: initialization failed"));
    library.AddErrorEvent(GameplayAnalyticsClient::ErrorSeverity::Error, "lost");
    EXPECT_EQ(Logged(), 0);
}

TEST_F(GameplayAnalyticsTest, APausedTimerDoesNotCount) {
    engine::ManualClock clock(engine::WallClock::TimePoint{});
    engine::WallClock::SetSource([&clock] { return clock.Now(); });
    LocalGameplayAnalytics library;
    library.StartTimer("rewarded-unit");
    clock.Advance(std::chrono::milliseconds(1500));
    library.PauseTimer("rewarded-unit");
    EXPECT_TRUE(library.TimerPaused("rewarded-unit"));
    clock.Advance(std::chrono::seconds(60));
    library.PauseTimer("rewarded-unit");  // twice changes nothing
    library.ResumeTimer("rewarded-unit");
    clock.Advance(std::chrono::milliseconds(250));
    // 1500 ms before the pause plus 250 ms after it; the 60 seconds between do not count. Stopping
    // also removes the timer, so a second stop returns 0.
    EXPECT_EQ(library.StopTimer("rewarded-unit"), 1750);
    EXPECT_FALSE(library.TimerRunning("rewarded-unit"));
    EXPECT_EQ(library.StopTimer("rewarded-unit"), 0);
    // Resuming an unknown name must not create a timer.
    library.ResumeTimer("never-started");
    EXPECT_FALSE(library.TimerRunning("never-started"));
}

class GameplayAnalyticsSettingsTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
};

TEST_F(GameplayAnalyticsSettingsTest, ReadsItsBehaviourAndWarnsAboutBadValues) {
    struct Case {
        json section;
        float latency;
        bool fails;
        const char* warning;  // null: none
    };
    // A negative latency or a value of the wrong type falls back to the default, 0.1 and false.
    // The number 1 does not pass for true in initFails.
    const Case cases[] = {
        {json::object(), 0.1f, false, nullptr},
        {{{"initLatencySeconds", 2.0}, {"initFails", true}}, 2.0f, true, nullptr},
        {{{"initLatencySeconds", -1.0}}, 0.1f, false, "initLatencySeconds must be 0 or more"},
        {{{"initLatencySeconds", "soon"}, {"initFails", 1}}, 0.1f, false, "has the wrong type"},
    };
    for (const Case& c : cases) {
        engine::Log::ClearCapture();
        // FromSettings takes no argument and reads the settings of the running engine, so the
        // engine must exist first.
        engine::Engine game{{folder.path(), {{"gameplayAnalytics", c.section}}}};
        const auto behaviour = LocalGameplayAnalytics::Behaviour::FromSettings();
        EXPECT_FLOAT_EQ(behaviour.initLatencySeconds, c.latency) << c.section;
        EXPECT_EQ(behaviour.initFails, c.fails) << c.section;
        if (c.warning) {
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, c.warning)) << c.section;
        }
    }
}

}  // namespace
