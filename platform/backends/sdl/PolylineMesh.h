#pragma once
// Triangles for a wide polyline in output pixels: a quad per segment, a round wedge filling the outer
// side of every corner, and round caps, so the stroke has no gaps however sharply it turns. Neighbouring
// pieces share their edges vertex for vertex, so no pixel falls through between them.
#include <span>

#include <SDL.h>

#include "platform/backends/sdl/DrawList.h"

namespace engine {

struct PolylinePoint {
    SDL_FPoint position;
    float radius;  // half the width here
    SDL_Color color;
};

// Points closer than a fraction of a pixel to the previous one are skipped; a line that collapses to a
// single place is drawn as a dot. Fewer than two points draw nothing.
void AddPolyline(DrawList& list, std::span<const PolylinePoint> points);

}  // namespace engine
