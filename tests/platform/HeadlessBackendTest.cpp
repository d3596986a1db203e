#include "platform/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"

namespace {

using engine::Log;
using engine::WallClock;
using nlohmann::json;

TEST(HeadlessBackend, TheFrameClockStartsAtTheSettingAndMovesWithTheFrames) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path(), {{"clock", {{"start", 1780000000}}}}});
    engine::HeadlessBackend backend(engine, 0.5f);
    const WallClock::TimePoint start{std::chrono::seconds(1780000000)};
    EXPECT_EQ(WallClock::Now(), start);
    backend.Steps(4);
    backend.AdvanceClock(60.0);
    EXPECT_EQ(WallClock::Now(), start + std::chrono::seconds(62));
}

TEST(HeadlessBackend, ABadClockStartIsWarnedAboutAndTheClockStartsNow) {
    const json starts[] = {-5, 1e12, "tomorrow"};
    for (const json& start : starts) {
        testsupport::TempFolder dir;
        Log::ClearCapture();
        const auto before = std::chrono::system_clock::now();
        engine::Engine engine({dir.path(), {{"clock", {{"start", start}}}}});
        engine::HeadlessBackend backend(engine, 1.0f / 60.0f);
        EXPECT_GE(WallClock::Now(), before) << start;
        EXPECT_TRUE(Log::Contains(engine::LogLevel::Warning, "/clock/start")) << start;
    }
}

}  // namespace
