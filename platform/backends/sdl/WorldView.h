#pragma once
// World points to output pixels, as the scene's camera sees them. Output pixels have y down. The view is
// orthographic, so three points of the camera's own conversion fix it.
#include <SDL.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/engine/Screen.h"

namespace engine {

struct WorldView {
    Vector2 origin;  // screen position of the world origin (y up)
    Vector2 unitX;   // screen movement of one world unit along x
    Vector2 unitY;
    float outputHeight;

    explicit WorldView(const Camera& camera) : outputHeight(static_cast<float>(Screen::height())) {
        origin = camera.WorldToScreenPoint({0.0f, 0.0f});
        unitX = Vector2(camera.WorldToScreenPoint({1.0f, 0.0f})) - origin;
        unitY = Vector2(camera.WorldToScreenPoint({0.0f, 1.0f})) - origin;
    }
    SDL_FPoint operator()(Vector3 world) const {
        const Vector2 s = origin + unitX * world.x + unitY * world.y;
        return {s.x, outputHeight - s.y};
    }
    float pixelsPerUnit() const { return unitY.Magnitude(); }
};

}  // namespace engine
