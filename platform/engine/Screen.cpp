/*
 * Works out which part of the window the game draws in, and answers every size query from the one
 * ScreenSize in the service registry. FromSettings makes a starting value; SetWindowSize and
 * SetSize overwrite it, the one through Letterbox, the other with the whole surface. Window size
 * and area are written together, so they stay in step.
 */
#include "platform/engine/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"

namespace engine {
namespace {

constexpr int kLargestSide = 16384;

ScreenSize& Size() { return Service<ScreenSize>(); }

int SideSetting(const char* pointer, int fallback) {
    const int side = Setting<int>(pointer, fallback);
    if (side >= 1 && side <= kLargestSide) return side;
    Log::Warning("Setting {0} {1} is out of range (1 to {2} pixels); using {3}", pointer, side, kLargestSide, fallback);
    return fallback;
}

}  // namespace

ScreenSize ScreenSize::FromSettings() {
    ScreenSize size;
    size.windowWidth = SideSetting("/screen/width", size.windowWidth);
    size.windowHeight = SideSetting("/screen/height", size.windowHeight);
    const AspectRange fallback;
    const AspectRange read{Setting<float>("/screen/narrowestAspect", fallback.narrowest),
                           Setting<float>("/screen/widestAspect", fallback.widest)};
    // NaN fails these comparisons and is refused as well. A narrowest aspect of 0 is valid and
    // sets no lower limit. After a refusal the default range, 0 to infinity, makes Letterbox
    // return the whole window.
    if (read.narrowest >= 0.0f && read.widest > 0.0f && read.narrowest <= read.widest) {
        size.aspects = read;
    } else {
        Log::Warning("Settings /screen/narrowestAspect {0} and /screen/widestAspect {1} are no range of aspects; "
                     "every window shape is drawn whole", read.narrowest, read.widest);
    }
    size.area = Screen::Letterbox(size.windowWidth, size.windowHeight, size.aspects);
    return size;
}

int Screen::width() { return Size().area.width; }

int Screen::height() { return Size().area.height; }

ScreenArea Screen::area() { return Size().area; }

int Screen::windowWidth() { return Size().windowWidth; }

int Screen::windowHeight() { return Size().windowHeight; }

void Screen::SetSize(int width, int height) {
    ScreenSize& size = Size();
    size.windowWidth = std::max(width, 1);
    size.windowHeight = std::max(height, 1);
    // The aspect range is kept, so a later SetWindowSize letterboxes again.
    size.area = {0, 0, size.windowWidth, size.windowHeight};
}

void Screen::SetWindowSize(int width, int height) {
    ScreenSize& size = Size();
    size.windowWidth = std::max(width, 1);
    size.windowHeight = std::max(height, 1);
    size.area = Letterbox(size.windowWidth, size.windowHeight, size.aspects);
}

ScreenArea Screen::Letterbox(int windowWidth, int windowHeight, AspectRange aspects) {
    const int w = std::max(windowWidth, 1);
    const int h = std::max(windowHeight, 1);
    const double aspect = static_cast<double>(w) / h;
    ScreenArea area{0, 0, w, h};
    if (aspect > aspects.widest) {
        // Too wide: full height, reduced width. With widest 0.5, a 1000 × 960 window gives width
        // 480 and x = 260. The clamp keeps at least one pixel after rounding.
        area.width = std::clamp(static_cast<int>(std::lround(h * static_cast<double>(aspects.widest))), 1, w);
    } else if (aspect < aspects.narrowest) {
        // Too narrow: full width, reduced height. With narrowest 0.5, a 400 × 1000 window gives
        // height 800 and y = 100.
        area.height = std::clamp(static_cast<int>(std::lround(w / static_cast<double>(aspects.narrowest))), 1, h);
    }
    area.x = (w - area.width) / 2;
    area.y = (h - area.height) / 2;
    return area;
}

}  // namespace engine
