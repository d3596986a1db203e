#pragma once
// The size of the drawing surface in pixels, set by the backend (a window resize, the headless frame size).
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are raised to one, so aspect ratios and scales stay finite.
    static void SetSize(int width, int height);
};

}  // namespace engine
