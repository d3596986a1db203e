#pragma once
// The game's drawing area inside a window or picture of another shape (Screen::area): the renderer's
// viewport is set to it, so the scene draws there as on a surface of its own, and the bars beside it are
// painted over after each picture.
#include <SDL.h>

#include "platform/engine/Screen.h"

namespace engine {

// Draws into the area from here on; the area is in the target's pixels.
void UseDrawingArea(SDL_Renderer* renderer, const ScreenArea& area);
// Paints what lies outside the area (nothing when it covers the target), then draws into the area again.
void PaintLetterbox(SDL_Renderer* renderer, const ScreenArea& area);

}  // namespace engine
