/*
 * Checks how sprites are loaded and cached, where a sprite renderer puts its picture, and the
 * order in which a scene's renderers are drawn. The loading tests write small files into a
 * temporary resource folder, with just enough of a PNG to give a size. The sprite cache, the log
 * capture and the sorting layers are reached through static calls and outlive a single test, so
 * the tests clear the first two where it matters and tolerate layers that are already registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/SortingLayer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/ResourceFolder.h"
#include "support/TestWorld.h"

using engine::Log;
using engine::LogLevel;
using engine::Rect;
using engine::Renderer;
using engine::SortingLayer;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Sprites;
using engine::Vector3;

namespace {

// Gives the signature and the image header only, 29 bytes with no checksum or pixels. PNG stores
// numbers with the highest byte first, hence the shift from 24 down to 0: a width of 300 becomes
// 00 00 01 2C.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1A\n";
    // The length is passed because the literal starts with zero bytes, at which a plain C string
    // would end.
    bytes += std::string("\0\0\0\x0D", 4) + "IHDR";
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

class SpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sprites are shared by id, so one cached from another test's folder could answer for the
        // same name here.
        Sprites::ClearCache();
        Log::ClearCapture();
    }
    void TearDown() override { Sprites::ClearCache(); }

    testsupport::ResourceFolder folder;
};

TEST_F(SpritesTest, ReadsThePixelSizeFromThePngHeaderAndSharesTheSprite) {
    folder.Write("Figures/Star.png", PngHeader(300, 2000));
    // Backslashes and slashes name the same resource: the load with a slash at the end of the test
    // must return this very object.
    auto sprite = Sprites::Load("Figures\\Star");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 300);
    EXPECT_EQ(sprite->height, 2000);
    EXPECT_EQ(sprite->file, folder / "Figures/Star.png");
    // 2000 pixels make 20 units, so a sprite has 100 pixels per unit unless told otherwise.
    EXPECT_FLOAT_EQ(sprite->worldSize().y, 20.0f);
    EXPECT_EQ(Sprites::Load("Figures/Star"), sprite);
}

TEST_F(SpritesTest, RefusedAbsentAndNonPngFilesGiveNullWithAnErrorLine) {
    folder.Write("Text.png", "just some text, long enough to be read as a header");
    // The signature is right but the width is zero, and that is refused with the same message as
    // plain text.
    folder.Write("Empty.png", PngHeader(0, 10));
    testsupport::ExpectRefused([](const char* id) { return Sprites::Load(id); },
                               {{"Missing", "Sprite not found: Missing"},
                                {"Text", "Sprite Text is not a PNG image"},
                                {"Empty", "Sprite Empty is not a PNG image"},
                                {"..\\Secret", "Refused resource id"}});
}

// At 100 pixels per unit the picture is 2 by 1, and the scale makes it 4 by 2. With the pivot at
// its bottom left corner it reaches from (1, 1) to (5, 3).
TEST(SpriteRenderer, PlacesThePictureByPivotScaleAndFlip) {
    testsupport::TestWorld world;
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 200;
    sprite->height = 100;
    sprite->pivot = {0, 0};
    auto* r = world.scene().CreateObject("figure")->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->transform().localPosition = {1, 1, 0};
    r->transform().localScale = {2, 2, 1};
    EXPECT_EQ(r->bounds(), (Rect{1, 1, 4, 2}));
    EXPECT_EQ(r->WorldCorners()[2], (Vector3{5, 3, 0}));

    r->flipX = true;  // mirrored about the pivot: the picture's left edge stays at the pivot
    EXPECT_EQ(r->bounds(), (Rect{-3, 1, 4, 2}));
    // The corners follow the picture and not the box: corner 0 is still the picture's own bottom
    // left, now at the right end of the bounds.
    EXPECT_EQ(r->WorldCorners()[0], (Vector3{1, 1, 0}));
    EXPECT_EQ(r->WorldCorners()[2], (Vector3{-3, 3, 0}));
}

TEST(Renderer, DrawsByLayerThenOrderThenCreation) {
    for (const char* layer : {"Background", "Level", "Points", "Line", "Foreground", "UI"}) {
        SortingLayer::Register(layer);
    }
    EXPECT_EQ(SortingLayer::Names().front(), "Default");
    EXPECT_EQ(SortingLayer::Register("Level"), SortingLayer::ValueOf("Level"));

    testsupport::TestWorld world;
    auto add = [&](const char* name, const char* layer, int order) {
        auto* r = world.scene().CreateObject(name)->AddComponent<SpriteRenderer>();
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    };
    // Created out of drawing order on purpose. "shadow" comes before "point" by its lower order,
    // while "point" and "later" tie on layer and order and keep the order of their creation.
    add("point", "Level", 99);
    add("shadow", "Level", 98);
    world.scene().CreateObject("line")->AddComponent<engine::LineRenderer>()->sortingLayerName = "Line";
    add("sky", "Background", 5);
    add("later", "Level", 99);
    add("plain", "Default", 0);
    add("hidden", "Foreground", 0)->SetEnabled(false);
    Log::ClearCapture();
    static int run = 0;  // the warning comes once per name and process
    // A new name for each run keeps the warning coming when the tests are repeated within one
    // process. The unknown layer is drawn as Default, where order 1 puts it after "plain".
    const std::string typo = "Levle" + std::to_string(++run);
    add("typo", typo.c_str(), 1);

    std::vector<std::string> order;
    for (Renderer* r : Renderer::InDrawOrder(world.scene())) order.push_back(r->name());
    EXPECT_EQ(order, (std::vector<std::string>{"plain", "typo", "sky", "shadow", "point", "later", "line"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Unknown sorting layer " + typo));
    Log::ClearCapture();
    Renderer::InDrawOrder(world.scene());
    EXPECT_TRUE(Log::Captured().empty());
}

}  // namespace
