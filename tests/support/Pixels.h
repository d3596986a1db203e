#pragma once
// One pixel of an SDL picture, read through the picture's own format.
#include <SDL.h>

namespace testsupport {

struct Rgba {
    int r, g, b, a;
};

// Column x, row y (row 0 at the top); the picture holds 32-bit pixels.
inline Rgba PixelAt(const SDL_Surface& picture, int x, int y) {
    Uint8 r, g, b, a;
    const auto* row = static_cast<const Uint8*>(picture.pixels) + y * picture.pitch;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], picture.format, &r, &g, &b, &a);
    return {r, g, b, a};
}

}  // namespace testsupport
