#include "platform/backends/sdl/SpriteTextures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

// A white disc of `radius` pixels, anti-aliased, centred in a square picture of `side` pixels.
SurfacePtr Disc(int side, float radius) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f);
            Uint8* p = pixels + y * surface->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(std::lround(std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * 255.0f));
        }
    }
    return surface;
}

struct Coverage {
    double area = 0.0;  // sum of alpha, in pixels
    int partial = 0;    // pixels neither clear nor solid
    bool white = true;  // no colour bleeds in from the transparent pixels
};

Coverage Measure(SDL_Surface* surface) {
    Coverage c;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
            c.area += p[3] / 255.0;
            c.partial += p[3] > 0 && p[3] < 255;
            if (p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) c.white = false;
        }
    }
    return c;
}

// A disc keeps its area and a soft rim at the size it is drawn at, shrunk or grown: no facets, no dark
// fringe from the transparent pixels around it.
TEST(AreaResample, ADiscKeepsItsAreaAndASoftRimAtEverySize) {
    const SurfacePtr disc = Disc(128, 60.0f);
    for (const int side : {44, 61, 96, 200}) {
        SCOPED_TRACE(side);
        const SurfacePtr resampled = AreaResample(disc.get(), side, side);
        ASSERT_TRUE(resampled);
        const double radius = 60.0 * side / 128.0;
        const Coverage c = Measure(resampled.get());
        EXPECT_NEAR(c.area, 3.14159265 * radius * radius, 0.02 * 3.14159265 * radius * radius);
        EXPECT_GE(c.partial, static_cast<int>(2.0 * 3.14159265 * radius * 0.8));  // a rim of partial pixels all round
        EXPECT_TRUE(c.white);
    }
}

TEST(AreaResample, OnePixelPicturesAndOddShapesStayWithinTheirPixels) {
    const SurfacePtr dot = Disc(1, 2.0f);
    const SurfacePtr grown = AreaResample(dot.get(), 5, 3);
    ASSERT_TRUE(grown);
    EXPECT_NEAR(Measure(grown.get()).area, 15.0, 1e-6);
    const SurfacePtr flat = AreaResample(Disc(64, 40.0f).get(), 64, 1);
    ASSERT_TRUE(flat);
    EXPECT_GT(Measure(flat.get()).area, 30.0);
}

}  // namespace
