#pragma once
// The size of the drawing surface in pixels, set by the backend (a window resize, the headless frame size).
// The size belongs to the running engine (its service registry holds it), so a new engine starts at the
// size its settings give ("/screen/width", "/screen/height", 540 × 960 without them).
//
// A window may be of any shape, but the game draws only into the part of it whose aspect (width / height)
// lies between "/screen/narrowestAspect" and "/screen/widestAspect": a window outside that range shows the
// game at the nearest aspect inside it, centred, with bars on the two other sides. width() and height()
// are that drawing area's; the camera, the canvases and the pointer all count in it.
#include <limits>

namespace engine {

// The aspects the game is laid out for; a window outside them is letterboxed.
struct AspectRange {
    float narrowest = 0.0f;
    float widest = std::numeric_limits<float>::infinity();
};

// Where the game draws in the window: window pixels, origin top left (as windows count).
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 540;  // a portrait phone's shape
    int height = 960;
    bool operator==(const ScreenArea&) const = default;
};

struct ScreenSize {
    int windowWidth = 540;
    int windowHeight = 960;
    AspectRange aspects;
    ScreenArea area;

    // The window size and aspect range of the settings, with a warning line per value out of range.
    static ScreenSize FromSettings();
};

class Screen {
public:
    // The drawing area.
    static int width();
    static int height();
    static ScreenArea area();
    static int windowWidth();
    static int windowHeight();

    // A surface drawn whole, whatever its shape (tests, offscreen pictures). Sizes below one pixel are
    // raised to one, so aspect ratios and scales stay finite.
    static void SetSize(int width, int height);
    // A window of this size: the drawing area is letterboxed into it by the aspect range.
    static void SetWindowSize(int width, int height);

    // The largest area of an aspect inside the range that fits the window, centred in it.
    static ScreenArea Letterbox(int windowWidth, int windowHeight, AspectRange aspects);
};

}  // namespace engine
