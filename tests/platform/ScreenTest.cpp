/*
 * Checks how a window is reduced to the area the game draws in, first as plain arithmetic through
 * Screen::Letterbox and then through an Engine started with screen settings. Screen is read
 * through static calls, so the tests see the state left by the latest Engine, SetWindowSize or
 * SetSize.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "support/TempFolder.h"

using engine::AspectRange;
using engine::Screen;
using engine::ScreenArea;

namespace {

constexpr AspectRange kPortrait{0.428571f, 0.75f};  // 9:21 to 3:4

}  // namespace

TEST(Screen, AWindowOutsideTheAspectRangeIsLetterboxedAtTheNearestAspect) {
    struct Case {
        int width, height;
        ScreenArea area;
    };
    // A window that is too wide keeps its height: 1280x720 gives 720 * 0.75 = 540 across and an
    // offset of (1280 - 540) / 2 = 370. One that is too narrow keeps its width: 400 / 0.428571 is
    // about 933 high, and half of the 67 spare rows, rounded down, gives 33.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // 9:16, inside
        {450, 1050, {0, 0, 450, 1050}},    // 9:21, the narrowest drawn whole
        {720, 960, {0, 0, 720, 960}},      // 3:4, the widest drawn whole
        {1280, 720, {370, 0, 540, 720}},   // landscape: 3:4 between bars at the sides
        {720, 405, {208, 0, 304, 405}},
        {400, 1000, {0, 33, 400, 933}},    // narrower than 9:21: bars above and below
        {1, 5000, {0, 2499, 1, 2}},
        {0, 0, {0, 0, 1, 1}},              // no window yet: one pixel, never zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screen::Letterbox(c.width, c.height, kPortrait), c.area) << c.width << "x" << c.height;
    }
    EXPECT_EQ(Screen::Letterbox(1280, 720, {}), (ScreenArea{0, 0, 1280, 720}));  // no range: always whole
}

TEST(Screen, TheDrawingAreaIsWhatTheGameMeasuresAndTheWindowIsKeptBesideIt) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path(), {{"screen", {{"width", 1280}, {"height", 720}, {"narrowestAspect", 0.428571},
                                                     {"widestAspect", 0.75}}}}});
    EXPECT_EQ(Screen::windowWidth(), 1280);
    EXPECT_EQ(Screen::windowHeight(), 720);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 720);

    Screen::SetWindowSize(400, 1000);
    EXPECT_EQ(Screen::area(), (ScreenArea{0, 33, 400, 933}));
    Screen::SetSize(400, 1000);  // an offscreen surface is drawn whole
    EXPECT_EQ(Screen::area(), (ScreenArea{0, 0, 400, 1000}));
}

TEST(Screen, BadScreenSettingsWarnAndFallBack) {
    const nlohmann::json cases[] = {
        {{"width", 0}},
        {{"height", 100000}},
        {{"width", "wide"}},
        {{"narrowestAspect", 0.9}, {"widestAspect", 0.5}},
        {{"widestAspect", 0}},
        {{"narrowestAspect", -1}},
    };
    for (const nlohmann::json& screen : cases) {
        // The captured log carries over between cases, so a warning from an earlier one would
        // satisfy the check below.
        engine::Log::ClearCapture();
        // The folder is declared before the engine and so is destroyed after it.
        testsupport::TempFolder dir;
        engine::Engine engine({dir.path(), {{"screen", screen}}});
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "/screen/")) << screen.dump();
        EXPECT_GE(Screen::width(), 1) << screen.dump();
        EXPECT_LE(Screen::width(), 540) << screen.dump();
        EXPECT_EQ(Screen::height(), 960) << screen.dump();
    }
}
