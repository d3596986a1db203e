#include "platform/engine/Screen.h"

#include <algorithm>

#include "platform/engine/ServiceRegistry.h"

namespace engine {
namespace {

ScreenSize& Size() { return Service<ScreenSize>(); }

}  // namespace

int Screen::width() { return Size().width; }

int Screen::height() { return Size().height; }

void Screen::SetSize(int width, int height) { Size() = {std::max(width, 1), std::max(height, 1)}; }

}  // namespace engine
