#include "platform/backends/sdl/SpriteTextures.h"

#include <gtest/gtest.h>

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
    SpriteTexturesTest()
        : target_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(target_.get())),
          textures_(renderer_.get()) {}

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
    Frame(b);
    EXPECT_EQ(textures_.Get(a).serial, first);
}

TEST_F(SpriteTexturesTest, OverTheBudgetPicturesNoFrameDrewAreLetGoAndTheDrawnOnesStay) {
    const int side = 700;  // about 1.9 MiB each: two pass the budget
    static_assert(2 * 700 * 700 * 4 > engine::SpriteTextures::kKeptBytes);
    const engine::Sprite oldLevel = Picture("OldLevel", side);
    const engine::Sprite newLevel = Picture("NewLevel", side);
    const engine::Sprite interface = Picture("Interface", 16);
    const uint64_t oldSerial = textures_.Get(oldLevel).serial;
    const uint64_t interfaceSerial = textures_.Get(interface).serial;
    textures_.EndFrame();
    Frame(newLevel, interface);
    const uint64_t newSerial = textures_.Get(newLevel).serial;
    Frame(newLevel, interface);
    EXPECT_EQ(textures_.Get(newLevel).serial, newSerial);
    EXPECT_EQ(textures_.Get(interface).serial, interfaceSerial);
    const engine::TextureRef again = textures_.Get(oldLevel);  // decoded afresh when it comes back
    EXPECT_NE(again.texture, nullptr);
    EXPECT_NE(again.serial, oldSerial);
}

TEST_F(SpriteTexturesTest, AFileThatDoesNotDecodeGivesNoTextureAndOneErrorLine) {
    engine::Sprite broken;
    broken.resourcePath = "Broken";
    broken.file = folder_ / "Broken.png";
    std::ofstream(broken.file) << "not a picture";
    engine::Log::ClearCapture();
    EXPECT_EQ(textures_.Get(broken).texture, nullptr);
    EXPECT_EQ(textures_.Get(broken).texture, nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Cannot decode the sprite Broken"));
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
}

}  // namespace
