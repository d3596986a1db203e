/*
 * Tests the game's wall clock when it is driven by hand: the headless backend starts it at a
 * setting and moves it with each step, and ManualClock takes jumps of either sign. Ordinary jumps
 * must be exact, while jumps beyond the supported range stop at its end with a single warning. An
 * unusable start setting gives a warning and the current time instead.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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
    // Four steps of 0.5 s make 2 s, and the explicit advance adds 60 s.
    EXPECT_EQ(WallClock::Now(), start + std::chrono::seconds(62));
}

TEST(ManualClock, AJumpPastTheClocksRangeStopsAtItsEndWithOneWarning) {
    using std::chrono::seconds;
    const WallClock::TimePoint start{seconds(1780000000)};
    struct Case {
        std::vector<double> jumps;
        bool forward;  // where the clock ends up: the end of its range (or its start)
    };
    // The row of three goes from 1.78e9 s to 4.78e9 s, is stopped on the way to 7.78e9 s, and then
    // pushes against the end without a second warning. The row with -60 does the same at the lower
    // end.
    const Case cases[] = {
        {{1e10}, true},
        {{1e300}, true},
        {{3e9, 3e9, 3e9}, true},  // the first jump fits, the second passes, the third finds it there
        {{-1e10}, false},
        {{-1e10, -60.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps.front());
        Log::ClearCapture();
        engine::ManualClock clock(start);
        for (double jump : c.jumps) clock.Advance(std::chrono::duration<double>(jump));

        // Shows which end was reached, since a clock stopped at the lower end lies before the
        // start.
        EXPECT_EQ(clock.Now() > start, c.forward);
        // A century of headroom remains for code that adds a span to the time.
        EXPECT_LT(std::chrono::abs(clock.Now().time_since_epoch()), WallClock::TimePoint::max().time_since_epoch() -
                                                                        std::chrono::years(99));
        std::size_t warnings = 0;
        for (const auto& line : Log::Captured()) warnings += line.text.find("passes the") != std::string::npos;
        EXPECT_EQ(warnings, 1u);
    }
}

TEST(ManualClock, OrdinaryJumpsAreExact) {
    const WallClock::TimePoint start{std::chrono::seconds(1780000000)};
    engine::ManualClock clock(start);
    clock.Advance(std::chrono::duration<double>(1.0 / 60.0));
    clock.Advance(std::chrono::duration<double>(-3600.0));
    clock.Advance(std::chrono::duration<double>(3600.0 * 24 * 365 * 50));
    // A sixtieth of a second is 16,666,666.67 ns, and the fraction is cut off, not rounded. The
    // hour back and the 50 years forward add no error of their own.
    EXPECT_EQ(clock.Now() - start, std::chrono::nanoseconds(16666666) - std::chrono::hours(1) +
                                       std::chrono::hours(24 * 365 * 50));
}

TEST(HeadlessBackend, ABadClockStartIsWarnedAboutAndTheClockStartsNow) {
    // A negative number, one too far in the future and one of the wrong type.
    const json starts[] = {-5, 1e12, "tomorrow"};
    for (const json& start : starts) {
        testsupport::TempFolder dir;
        Log::ClearCapture();
        // Taken before the engine exists, so a clock that falls back to the current time cannot
        // read earlier than this.
        const auto before = std::chrono::system_clock::now();
        engine::Engine engine({dir.path(), {{"clock", {{"start", start}}}}});
        engine::HeadlessBackend backend(engine, 1.0f / 60.0f);
        EXPECT_GE(WallClock::Now(), before) << start;
        EXPECT_TRUE(Log::Contains(engine::LogLevel::Warning, "/clock/start")) << start;
    }
}

}  // namespace
