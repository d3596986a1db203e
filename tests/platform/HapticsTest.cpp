/*
 * Checks when a vibration pulse reaches the device and the event log: the stored switch must be
 * on, the device must support it, and Haptics must have been initialised on the current engine.
 * StartGame puts the fixture's device into the engine's services before Initialize. Starting again
 * replaces the engine but keeps the device and, unless another is given, the data folder, which is
 * how the stored switch survives.
 */
#include "platform/services/system/Haptics.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/RestartableEngine.h"
#include "support/TempFolder.h"

using engine::Haptics;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() { StartGame(); }

    // A fresh engine on the same data folder, as at a restart; the game initialises haptics at its start.
    void StartGame() {
        game.Start().services().Use<engine::HapticsDevice>(device);
        Haptics::Initialize();
    }
    int LoggedPulses() const {
        int n = 0;
        for (const auto& e : engine::Service<engine::EventLog>().Events()) n += e.service == "haptics" && e.kind == "pulse";
        return n;
    }

    // Declared before game and so destroyed after it: the engine's services use this very object.
    engine::LocalHapticsDevice device;
    testsupport::RestartableEngine game;
};

}  // namespace

TEST_F(HapticsTest, OnByDefaultAndAPulseReachesTheEventLog) {
    EXPECT_TRUE(Haptics::Enabled());
    EXPECT_FALSE(game->prefs().HasKey("vibration"));
    Haptics::Pulse();
    EXPECT_EQ(device.PulseCount(), 1);
    ASSERT_EQ(LoggedPulses(), 1);
    EXPECT_FLOAT_EQ(engine::Service<engine::EventLog>().Events().back().params.at("seconds").get<float>(),
                    Haptics::kShortPulseSeconds);
}

TEST_F(HapticsTest, TheSwitchIsStoredAtOnceAndSurvivesARestart) {
    Haptics::SetEnabled(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(game->prefs().GetInt("vibration", -1), 0);
    Haptics::Pulse();
    EXPECT_EQ(LoggedPulses(), 0);

    StartGame();
    EXPECT_FALSE(Haptics::Enabled());
    Haptics::SetEnabled(true);
    EXPECT_EQ(game->prefs().GetInt("vibration", -1), 1);
    Haptics::Pulse();
    EXPECT_EQ(LoggedPulses(), 1);
}

TEST_F(HapticsTest, ADeviceWithoutAMotorTakesNoPulse) {
    device.behaviour.supported = false;
    engine::Log::ClearCapture();
    Haptics::Initialize();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "no vibration motor"));
    Haptics::Pulse();
    // Called directly, past Haptics, to show that the device itself refuses too.
    device.Pulse(0.1f);
    EXPECT_EQ(device.PulseCount(), 0);
    EXPECT_EQ(LoggedPulses(), 0);
}

TEST_F(HapticsTest, TheLocalDeviceFollowsTheSettingsFile) {
    // The fixture's device is not installed this time, so the engine's own device reads the
    // settings, and only the event log can show its pulses.
    game.Start({{"haptics", {{"supported", false}}}});
    Haptics::Initialize();
    Haptics::Pulse();
    EXPECT_EQ(LoggedPulses(), 0);
}

TEST_F(HapticsTest, TheSwitchStaysWithItsEngine) {
    Haptics::SetEnabled(false);
    testsupport::TempFolder otherFolder;
    // The new folder holds no stored switch, so the default of on must return despite the earlier
    // SetEnabled(false).
    game.Start({}, otherFolder.path()).services().Use<engine::HapticsDevice>(device);
    EXPECT_TRUE(Haptics::Enabled());
    Haptics::Pulse();  // not initialised yet: nothing reaches the motor
    EXPECT_EQ(device.PulseCount(), 0);
}
