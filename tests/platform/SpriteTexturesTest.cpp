/*
 * Checks the cache that turns sprites into SDL textures and the resampling behind its scaled
 * copies. The fixture draws with a software renderer into a small surface and writes its own
 * pictures as PNG files. A test calls Get for what a frame draws and EndFrame to close the frame,
 * then compares serials to tell a kept texture from one made again. The tests at the end leave the
 * cache aside and measure the alpha of resampled discs.
 */
#include "platform/backends/sdl/SpriteTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/backends/sdl/PngFile.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"

namespace {

using engine::RendererPtr;
using engine::SurfacePtr;

// Square opaque pictures of a given side, written as PNG files.
class SpriteTexturesTest : public ::testing::Test {
protected:
    // The renderer draws into the surface and the cache uses the renderer, so the members are
    // declared in this order. Destruction then runs backwards and frees the textures before the
    // renderer and the renderer before its surface.
    SpriteTexturesTest()
        : target_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(target_.get())),
          textures_(renderer_.get()) {}

    // The sprite is filled in by hand and not loaded through the resources, so its size must be
    // set to match the file. Names must differ within a test, or the second picture would
    // overwrite the first.
    engine::Sprite Picture(const std::string& name, int side) {
        const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
        engine::Sprite sprite;
        sprite.resourcePath = name;
        sprite.file = folder_ / (name + ".png");
        sprite.width = sprite.height = side;
        std::string error;
        EXPECT_TRUE(engine::SavePng(surface.get(), sprite.file, error)) << error;
        return sprite;
    }

    // One frame that draws the given pictures.
    template <typename... Sprites>
    void Frame(const Sprites&... drawn) {
        (textures_.Get(drawn), ...);
        // The fold above asks for the pictures in argument order. All of them count as drawn in
        // the frame that ends here.
        textures_.EndFrame();
    }

    testsupport::TempFolder folder_;
    SurfacePtr target_;
    RendererPtr renderer_;
    engine::SpriteTextures textures_;
};

TEST_F(SpriteTexturesTest, UnderTheBudgetEveryPictureIsKeptOnceDecoded) {
    const engine::Sprite a = Picture("A", 64);
    const engine::Sprite b = Picture("B", 64);
    const uint64_t first = textures_.Get(a).serial;
    textures_.EndFrame();
    Frame(b);
    // A goes undrawn for two whole frames and must still keep its serial, since both pictures
    // together take only 2 * 64 * 64 * 4 = 32768 bytes.
    Frame(b);
    EXPECT_EQ(textures_.Get(a).serial, first);
}

TEST_F(SpriteTexturesTest, OverTheBudgetPicturesNoFrameDrewAreLetGoAndTheDrawnOnesStay) {
    const int side = 700;  // about 1.9 MiB each: two pass the budget
    // Two such pictures take 3,920,000 bytes. Should the budget be raised above that, the build
    // fails here, where otherwise the test would no longer force anything out.
    static_assert(2 * 700 * 700 * 4 > engine::SpriteTextures::kKeptBytes);
    const engine::Sprite oldLevel = Picture("OldLevel", side);
    const engine::Sprite newLevel = Picture("NewLevel", side);
    const engine::Sprite interface = Picture("Interface", 16);
    const uint64_t oldSerial = textures_.Get(oldLevel).serial;
    const uint64_t interfaceSerial = textures_.Get(interface).serial;
    textures_.EndFrame();
    // This frame takes the cache over the budget without drawing OldLevel, which makes that
    // picture the one to let go.
    Frame(newLevel, interface);
    // This call already belongs to the next frame, which the Frame call below completes.
    const uint64_t newSerial = textures_.Get(newLevel).serial;
    Frame(newLevel, interface);
    EXPECT_EQ(textures_.Get(newLevel).serial, newSerial);
    EXPECT_EQ(textures_.Get(interface).serial, interfaceSerial);
    const engine::TextureRef again = textures_.Get(oldLevel);  // decoded afresh when it comes back
    EXPECT_NE(again.texture, nullptr);
    EXPECT_NE(again.serial, oldSerial);
}

// An animation draws a picture at a new size every frame: only the size being drawn is kept, and the
// old one is gone before the new one is made. A picture drawn at two sizes at once keeps both.
TEST_F(SpriteTexturesTest, APictureBeingResizedKeepsOnlyTheSizeItIsDrawnAt) {
    const engine::Sprite badge = Picture("Badge", 128);
    const engine::Sprite round = Picture("Round", 64);
    // Both sizes of Round are asked for before any EndFrame, so they belong to the same frame as
    // the first step of the loop.
    const uint64_t small = textures_.Get(round, 14, 14).serial;
    const uint64_t large = textures_.Get(round, 40, 40).serial;
    uint64_t last = 0;
    for (int side = 60; side <= 80; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(textures_.Get(round, 14, 14).serial, small);
        const engine::TextureRef copy = textures_.Get(badge, static_cast<float>(side), static_cast<float>(side));
        // The large Round is asked for only after the new Badge copy was made. Making room for
        // that copy must therefore not drop a size that this frame has simply not reached yet.
        EXPECT_EQ(textures_.Get(round, 40, 40).serial, large);
        EXPECT_EQ(copy.width, side);
        EXPECT_NE(copy.serial, last);
        last = copy.serial;
        // The sum has room for one Badge copy only. At side 60 it is (3600 + 196 + 1600) * 4 =
        // 21584 bytes, so a leftover copy of the previous size would show.
        EXPECT_EQ(textures_.keptBytes(), static_cast<std::size_t>(side * side + 14 * 14 + 40 * 40) * 4);
        textures_.EndFrame();
    }
}

TEST_F(SpriteTexturesTest, ANewPictureOverTheBudgetMakesRoomBeforeItIsMade) {
    const int side = 400;
    static_assert(2 * 400 * 400 * 4 > engine::SpriteTextures::kKeptBytes);
    const engine::Sprite oldLevel = Picture("OldLevel", side);
    const engine::Sprite newLevel = Picture("NewLevel", side);
    Frame(oldLevel);
    EXPECT_NE(textures_.Get(newLevel).texture, nullptr);
    // Only the new picture's 640,000 bytes remain although its frame has not ended, so the old one
    // was dropped during Get and not at EndFrame.
    EXPECT_EQ(textures_.keptBytes(), 400u * 400u * 4u);
}

// The copy goes into its texture in bands of rows; what is drawn from it is the resampled picture.
TEST_F(SpriteTexturesTest, ACopyDrawnAtItsSizeIsTheResampledPicture) {
    const engine::Sprite picture = Picture("Picture", 50);
    std::string error;
    const SurfacePtr original = engine::LoadPng(picture.file, error);
    ASSERT_TRUE(original) << error;
    auto* pixels = static_cast<Uint8*>(original->pixels);
    // The pattern gives neighbouring bytes different values, alpha included, so a shifted row or a
    // band put in the wrong place cannot pass unnoticed as it would with a flat colour.
    for (int i = 0; i < original->pitch * original->h; ++i) pixels[i] = static_cast<Uint8>(i * 37 % 251);
    // The file is replaced before any cache has read it, so the copies below are made from the
    // pattern.
    ASSERT_TRUE(engine::SavePng(original.get(), picture.file, error)) << error;
    // Against the 50 by 50 original, the sizes shrink one side while growing the other, shrink to
    // a single pixel, and grow both.
    for (const auto& [w, h] : {std::pair{33, 70}, {1, 1}, {64, 32}, {120, 97}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        const RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
        engine::SpriteTextures textures(renderer.get());
        const engine::TextureRef copy = textures.Get(picture, static_cast<float>(w), static_cast<float>(h));
        ASSERT_NE(copy.texture, nullptr);
        // Without blending the texture's bytes replace those of the target. Blending would mix in
        // the target's own content and the comparison would fail.
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer.get(), copy.texture, nullptr, nullptr);
        // SDL may queue drawing commands, so they are flushed before the pixels of the target are
        // read.
        SDL_RenderFlush(renderer.get());
        const SurfacePtr expected = engine::AreaResample(original.get(), w, h);
        for (int y = 0; y < h; ++y) {
            // Rows are compared one at a time over w * 4 bytes, because the two surfaces may have
            // different pitches and padding at the end of a row.
            ASSERT_EQ(std::memcmp(static_cast<Uint8*>(target->pixels) + y * target->pitch,
                                  static_cast<Uint8*>(expected->pixels) + y * expected->pitch, static_cast<std::size_t>(w) * 4), 0)
                << "row " << y;
        }
    }
}

TEST_F(SpriteTexturesTest, AFileThatDoesNotDecodeGivesNoTextureAndOneErrorLine) {
    engine::Sprite broken;
    broken.resourcePath = "Broken";
    broken.file = folder_ / "Broken.png";
    std::ofstream(broken.file) << "not a picture";
    engine::Log::ClearCapture();
    EXPECT_EQ(textures_.Get(broken).texture, nullptr);
    // The second request must fail quietly: the size check below allows one line for both calls,
    // which keeps a broken file from filling the log every frame.
    EXPECT_EQ(textures_.Get(broken).texture, nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Cannot decode the sprite Broken"));
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
}

using namespace engine;

// A white disc of `radius` pixels, anti-aliased, centred in a square picture of `side` pixels.
SurfacePtr Disc(int side, float radius) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Measured from the centre of the pixel, hence the 0.5, to the centre of the picture.
            const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f);
            Uint8* p = pixels + y * surface->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            // Alpha falls from full to zero across one pixel around the rim: half a pixel inside
            // gives 255, exactly on the radius 128, and half a pixel outside 0.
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
            // Partly covered pixels count by their share, so two pixels at about half alpha add
            // about one pixel of area.
            c.area += p[3] / 255.0;
            c.partial += p[3] > 0 && p[3] < 255;
            // Fully transparent pixels are skipped, as their colour is not visible.
            if (p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) c.white = false;
        }
    }
    return c;
}

// A disc keeps its area and a soft rim at the size it is drawn at, shrunk or grown: no facets, no dark
// fringe from the transparent pixels around it.
TEST(AreaResample, ADiscKeepsItsAreaAndASoftRimAtEverySize) {
    // A radius of 60 in a square of 128 leaves 4 clear pixels on each side, so the whole rim lies
    // inside the picture.
    const SurfacePtr disc = Disc(128, 60.0f);
    for (const int side : {44, 61, 96, 200}) {
        SCOPED_TRACE(side);
        const SurfacePtr resampled = AreaResample(disc.get(), side, side);
        ASSERT_TRUE(resampled);
        // The radius shrinks or grows with the side: for 44 it is 60 * 44 / 128 = 20.625.
        const double radius = 60.0 * side / 128.0;
        const Coverage c = Measure(resampled.get());
        EXPECT_NEAR(c.area, 3.14159265 * radius * radius, 0.02 * 3.14159265 * radius * radius);
        // The rim should have about as many partial pixels as the circle is long, less a fifth as
        // tolerance. At side 44 the circumference is about 129.6, so at least 103 are required.
        EXPECT_GE(c.partial, static_cast<int>(2.0 * 3.14159265 * radius * 0.8));  // a rim of partial pixels all round
        EXPECT_TRUE(c.white);
    }
}

TEST(AreaResample, OnePixelPicturesAndOddShapesStayWithinTheirPixels) {
    // The radius reaches well past the single pixel, so it is solid, and all 5 * 3 = 15 pixels
    // grown from it must be solid too.
    const SurfacePtr dot = Disc(1, 2.0f);
    const SurfacePtr grown = AreaResample(dot.get(), 5, 3);
    ASSERT_TRUE(grown);
    EXPECT_NEAR(Measure(grown.get()).area, 15.0, 1e-6);
    // The temporary disc lives until the end of the full expression, so the pointer stays valid
    // during the call. A radius of 40 passes the sides of the 64 pixel square, and one row must
    // still hold much of its alpha.
    const SurfacePtr flat = AreaResample(Disc(64, 40.0f).get(), 64, 1);
    ASSERT_TRUE(flat);
    EXPECT_GT(Measure(flat.get()).area, 30.0);
}

}  // namespace
