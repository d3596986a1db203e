#include "platform/engine/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenSize {
    int width = 540;
    int height = 960;
};

ScreenSize& Size() {
    static ScreenSize size;
    return size;
}

}  // namespace

int Screen::width() { return Size().width; }

int Screen::height() { return Size().height; }

void Screen::SetSize(int width, int height) { Size() = {std::max(width, 1), std::max(height, 1)}; }

}  // namespace engine
