#pragma once
// The size of the drawing surface in pixels, set by the backend (a window resize, the headless frame size).
// The size belongs to the running engine (its service registry holds it), so a new engine starts at the
// default size.
namespace engine {

struct ScreenSize {
    int width = 540;  // a portrait phone's shape
    int height = 960;
};

class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are raised to one, so aspect ratios and scales stay finite.
    static void SetSize(int width, int height);
};

}  // namespace engine
