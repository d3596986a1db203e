#include "platform/backends/sdl/SceneRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/sdl/Screenshot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SortingLayer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Text.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

using testsupport::Rgba;

// Solid sprites made at test time: 20×20 pixels at 20 pixels per unit, so one world unit square. With
// `split`, the left half is `color` and the right half blue.
class SpriteMaker {
public:
    std::shared_ptr<const Sprite> Make(const char* name, SDL_Color color, bool split = false) {
        const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        if (split) {
            SDL_Rect right = {10, 0, 10, 20};
            SDL_FillRect(surface.get(), &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->resourcePath = name;
        sprite->file = folder_ / (std::string(name) + ".png");
        sprite->width = sprite->height = 20;
        sprite->pixelsPerUnit = 20.0f;
        EXPECT_EQ(IMG_SavePNG(surface.get(), sprite->file.string().c_str()), 0);
        return sprite;
    }

private:
    testsupport::TempFolder folder_;
};

// A 200×200 output looking at world (-5, -5) .. (5, 5): 20 pixels a unit, world (0, 0) at pixel (100, 100).
class SceneRendererTest : public ::testing::Test {
protected:
    static constexpr Rgba kBackground = {0, 0, 0, 255};

    SceneRendererTest() {
        saved_ = {Screen::width(), Screen::height()};
        Screen::SetSize(200, 200);
        Camera* camera = scene_.CreateObject("Camera")->AddComponent<Camera>();
        camera->transform().localPosition = {0, 0, -10};
        camera->backgroundColor = Color::Black();
    }
    ~SceneRendererTest() override { Screen::SetSize(saved_.first, saved_.second); }

    SpriteRenderer* AddSprite(std::shared_ptr<const Sprite> sprite, Vector3 at, const char* layer = "Default",
                              int order = 0) {
        auto* r = scene_.CreateObject(sprite->resourcePath)->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->transform().localPosition = at;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }

    Canvas* AddCanvas() {
        auto* canvas = scene_.CreateObject("Canvas")->AddComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        return canvas;
    }

    // An element of `size` canvas units centred at `centre` (screen pixels, origin bottom left).
    template <typename G>
    G* AddElement(Canvas* canvas, Vector2 centre, Vector2 size) {
        GameObject* object = scene_.CreateObject("Element", &canvas->gameObject());
        auto* rt = object->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return object->AddComponent<G>();
    }

    void Draw() { surface_ = RenderSceneToSurface(scene_); }

    // The pixel at output column x and row y (row 0 at the top).
    Rgba Pixel(int x, int y) const { return testsupport::PixelAt(*surface_, x, y); }
    // The pixel under a world point.
    Rgba WorldPixel(float x, float y) const {
        return Pixel(static_cast<int>(100.0f + x * 20.0f), static_cast<int>(100.0f - y * 20.0f));
    }

    static void ExpectColor(Rgba actual, Rgba expected, int tolerance = 0) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    }

    Scene scene_;
    SpriteMaker sprites_;
    SurfacePtr surface_;
    std::pair<int, int> saved_;
};

TEST_F(SceneRendererTest, SpritesDrawByLayerThenOrderWithTintAndFlip) {
    SortingLayer::Register("RendererTestFront");
    // Made first and with the lower order, yet on the later layer: it must cover the other one.
    AddSprite(sprites_.Make("Red", {255, 0, 0, 255}), {0.0f, 0.0f}, "RendererTestFront", -5);
    AddSprite(sprites_.Make("Green", {0, 255, 0, 255}), {0.5f, 0.0f}, "Default", 100);
    // Same layer: order decides over creation.
    AddSprite(sprites_.Make("Cyan", {0, 255, 255, 255}), {-3.0f, 3.0f}, "Default", 2);
    AddSprite(sprites_.Make("Yellow", {255, 255, 0, 255}), {-2.5f, 3.0f}, "Default", 1);
    SpriteRenderer* tinted = AddSprite(sprites_.Make("White", {255, 255, 255, 255}), {3.0f, -3.0f});
    tinted->color = {1.0f, 0.5f, 0.0f, 1.0f};
    SpriteRenderer* flipped = AddSprite(sprites_.Make("Split", {255, 0, 0, 255}, true), {-3.0f, -3.0f});
    flipped->flipX = true;
    SpriteRenderer* faded = AddSprite(sprites_.Make("Faded", {255, 255, 255, 255}), {3.0f, 3.0f});
    faded->color.a = 0.5f;

    Draw();
    ExpectColor(WorldPixel(0.25f, 0.0f), {255, 0, 0, 255});  // overlap: the front layer
    ExpectColor(WorldPixel(0.8f, 0.0f), {0, 255, 0, 255});
    ExpectColor(WorldPixel(-2.75f, 3.0f), {0, 255, 255, 255});  // overlap: the higher order
    ExpectColor(WorldPixel(-2.2f, 3.0f), {255, 255, 0, 255});
    ExpectColor(WorldPixel(3.0f, -3.0f), {255, 128, 0, 255}, 1);
    ExpectColor(WorldPixel(-3.3f, -3.0f), {0, 0, 255, 255});  // mirrored: blue on the left
    ExpectColor(WorldPixel(-2.7f, -3.0f), {255, 0, 0, 255});
    ExpectColor(WorldPixel(3.0f, 3.0f), {128, 128, 128, 255}, 2);
    ExpectColor(WorldPixel(4.5f, 0.0f), kBackground);
}

TEST_F(SceneRendererTest, PolylineHasItsWidthAndNoGapAtCorners) {
    auto* line = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.5f;  // 10 pixels
    line->startColor = line->endColor = Color::White();
    const std::vector<Vector3> positions = {{-4, 3}, {3, 3}, {3, -3}};
    line->SetPositions(positions);

    Draw();
    ExpectColor(WorldPixel(0.0f, 3.0f), {255, 255, 255, 255});
    ExpectColor(WorldPixel(0.0f, 3.2f), {255, 255, 255, 255});
    ExpectColor(WorldPixel(0.0f, 3.4f), kBackground);  // beyond half the width
    ExpectColor(WorldPixel(3.0f, 0.0f), {255, 255, 255, 255});
    // The outer corner, diagonally out of the turn: only the round join covers it.
    ExpectColor(WorldPixel(3.14f, 3.14f), {255, 255, 255, 255});
    // The round cap at the start and nothing beyond it.
    ExpectColor(WorldPixel(-4.15f, 3.0f), {255, 255, 255, 255});
    ExpectColor(WorldPixel(-4.4f, 3.0f), kBackground);
}

TEST_F(SceneRendererTest, CurvedPolylineHasNoCracksBetweenItsPieces) {
    auto* line = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.7f;  // 7 pixels either side
    line->startColor = line->endColor = Color::White();
    std::vector<Vector3> positions;  // a curve sampled like a finger's stroke, with uneven steps
    for (int i = 0; i <= 60; ++i) {
        const float x = -4.0f + i * 0.13f + 0.01f * static_cast<float>(i % 3);
        positions.push_back({x, 3.5f - 0.0021f * static_cast<float>(i * i)});
    }
    line->SetPositions(positions);

    Draw();
    // Points across every segment, its ends included, well inside the stroke's edges.
    constexpr float kInside = 0.35f - 1.5f / 20.0f;
    int cracks = 0;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const Vector2 a = positions[i], b = positions[i + 1];
        const Vector2 normal = Vector2(a.y - b.y, b.x - a.x).Normalized();
        for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
            for (float across = -kInside; across <= kInside; across += 0.02f) {
                const Vector2 p = Vector2::Lerp(a, b, t) + normal * across;
                if (WorldPixel(p.x, p.y).r == 0) ++cracks;
            }
        }
    }
    EXPECT_EQ(cracks, 0);
}

// A close-up of a stroke's edge, at the scales windows of every size draw it (width, sample spacing and
// where the samples fall between pixels all vary): the body is whole, the outside clear, and the edge
// fades outwards only, so of two neighbouring pixels the one nearer the middle is never the darker and
// two as far out are about as bright. A
// software renderer puts every vertex on a whole pixel: an edge faded over a single pixel showed dark
// ticks there, pixels of the edge, even inside it, left at half their brightness, or at the background's
// where the renderer dropped two triangles it took for a rectangle.
TEST_F(SceneRendererTest, AStrokesEdgeFadesOutwardsWithoutDarkTicksAtEveryScale) {
    struct Scale {
        float width;  // world units (20 pixels each)
        float step;   // between samples
        float shift;  // of the whole stroke, a fraction of a pixel
    };
    const Scale scales[] = {{0.28f, 0.09f, 0.0f}, {0.36f, 0.13f, 0.013f}, {0.5f, 0.07f, 0.027f}, {0.71f, 0.21f, 0.031f},
                            {0.95f, 0.17f, 0.042f}};
    auto* line = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
    line->startColor = line->endColor = Color::White();
    for (const Scale& scale : scales) {
        line->startWidth = line->endWidth = scale.width;
        std::vector<Vector2> samples;  // a gentle wave with a tighter bend, sampled as a finger moves
        for (float x = -4.0f; x <= 4.0f; x += scale.step) {
            samples.push_back({x + scale.shift, 1.2f * std::sin(x * 0.8f) + 0.3f * std::sin(x * 2.3f) + scale.shift});
        }
        std::vector<Vector3> positions;
        std::vector<Vector2> pixels;
        for (const Vector2 s : samples) {
            positions.push_back({s.x, s.y});
            pixels.push_back({100.0f + s.x * 20.0f, 100.0f - s.y * 20.0f});
        }
        line->SetPositions(positions);
        Draw();

        // From a pixel's centre to the stroke's middle line, in pixels.
        auto distance = [&](int x, int y) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float nearest = INFINITY;
            for (std::size_t i = 0; i + 1 < pixels.size(); ++i) {
                const Vector2 ab = pixels[i + 1] - pixels[i], ap = p - pixels[i];
                const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / ab.SqrMagnitude(), 0.0f, 1.0f);
                nearest = std::min(nearest, (ap - ab * t).Magnitude());
            }
            return nearest;
        };
        const float radius = scale.width * 10.0f;
        int holes = 0, stray = 0, ticks = 0;
        std::string first;
        for (int y = 55; y < 145; ++y) {
            for (int x = 30; x < 170; ++x) {
                const float d = distance(x, y);
                const int value = Pixel(x, y).r;
                if (d < radius - 2.0f && value < 250) ++holes;
                if (d > radius + 2.0f && value > 4) ++stray;
                for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                    const float nd = distance(nx, ny);
                    const int neighbour = Pixel(nx, ny).r;
                    const bool tick = (d < nd - 0.6f && value < neighbour - 24) || (nd < d - 0.6f && neighbour < value - 24) ||
                                      (std::fabs(d - nd) < 0.1f && std::abs(value - neighbour) > 48);
                    if (tick && ticks++ == 0) first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(holes, 0) << "width " << scale.width;
        EXPECT_EQ(stray, 0) << "width " << scale.width;
        EXPECT_EQ(ticks, 0) << "width " << scale.width << ", the first beside pixel " << first;
    }
}

TEST_F(SceneRendererTest, ParticlesDrawAsSquaresOfTheirColour) {
    auto* particles = scene_.CreateObject("Particles")->AddComponent<ParticleSystem>();
    particles->transform().localPosition = {2.0f, 2.0f};
    particles->playOnAwake = false;
    particles->startSize = 1.0f;
    particles->startColors = {{1.0f, 0.0f, 1.0f, 1.0f}};
    particles->Emit(1);

    Draw();
    ExpectColor(WorldPixel(2.0f, 2.0f), {255, 0, 255, 255});
    ExpectColor(WorldPixel(2.7f, 2.0f), kBackground);
}

TEST_F(SceneRendererTest, InterfaceDrawsOverTheWorldInCanvasOrder) {
    AddSprite(sprites_.Make("Red", {255, 0, 0, 255}), {0.0f, 0.0f});
    Canvas* upper = AddCanvas();
    upper->sortingOrder = 1;
    Canvas* lower = AddCanvas();
    AddElement<Image>(upper, {100, 100}, {10, 10})->color = {0, 0, 1, 1};
    AddElement<Image>(lower, {100, 100}, {16, 16})->color = {0, 1, 0, 1};
    Image* hidden = AddElement<Image>(lower, {40, 40}, {10, 10});
    hidden->color = {1, 1, 1, 0};

    Draw();
    ExpectColor(Pixel(100, 100), {0, 0, 255, 255});
    ExpectColor(Pixel(106, 100), {0, 255, 0, 255});
    ExpectColor(Pixel(100, 90), {255, 0, 0, 255});  // the sprite around the images
    ExpectColor(Pixel(40, 160), kBackground);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    std::vector<std::pair<int, int>> shown;   // output pixels inside the 100×40 image at (50..150, 80..120)
    std::vector<std::pair<int, int>> hidden;
};

class ImageFillTest : public SceneRendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    Image* image = AddElement<Image>(AddCanvas(), {100, 100}, {100, 40});
    image->color = {0, 0, 1, 1};
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;

    Draw();
    for (auto [x, y] : c.shown) {
        SCOPED_TRACE(testing::Message() << "shown " << x << "," << y);
        ExpectColor(Pixel(x, y), {0, 0, 255, 255});
    }
    for (auto [x, y] : c.hidden) {
        SCOPED_TRACE(testing::Message() << "hidden " << x << "," << y);
        ExpectColor(Pixel(x, y), kBackground);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFillTest,
    ::testing::Values(
        FillCase{"HorizontalHalfFromLeft", Image::FillMethod::Horizontal, 0, 0.5f, {{55, 100}, {95, 85}}, {{105, 100}, {145, 115}}},
        FillCase{"HorizontalQuarterFromRight", Image::FillMethod::Horizontal, 1, 0.25f, {{130, 100}}, {{120, 100}, {60, 100}}},
        FillCase{"VerticalHalfFromBottom", Image::FillMethod::Vertical, 0, 0.5f, {{100, 115}}, {{100, 85}}},
        FillCase{"RadialQuarterClockwiseFromBottom", Image::FillMethod::Radial360, 0, 0.25f,
                 {{60, 115}}, {{140, 115}, {140, 85}, {60, 85}}},
        FillCase{"NothingAtZero", Image::FillMethod::Horizontal, 0, 0.0f, {}, {{55, 100}, {100, 100}}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(SceneRendererTest, TextMarksItsRectInItsColour) {
    Text* text = AddElement<Text>(AddCanvas(), {100, 150}, {160, 40});
    text->text = "Hello";
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 1, 0, 1};

    Draw();
    int marked = 0;
    int full = 0;
    for (int y = 30; y < 70; ++y) {
        for (int x = 20; x < 180; ++x) {
            const Rgba p = Pixel(x, y);
            if (p.r != 0 || p.g != 0 || p.b != 0) ++marked;
            if (p.r > 240 && p.g > 240 && p.b < 15) ++full;
        }
    }
    EXPECT_GT(marked, 50);
    EXPECT_GT(full, 10);
    // Centred: nothing at the rect's left and right ends.
    for (int y = 30; y < 70; ++y) ExpectColor(Pixel(22, y), kBackground);
}

// A renderer that keeps its picture in a 200×200 surface between frames, as a window keeps its own.
class KeptPicture {
public:
    KeptPicture() = default;

    const DirtyRegion& Prepare(const Scene& scene) { return renderer_.Prepare(scene); }
    void Render() { renderer_.Render(); }
    // Draws what changed and tells how many pixels differ from the scene drawn afresh.
    int PixelsUnlikeAFreshPicture(const Scene& scene) {
        redrewAll_ = renderer_.Prepare(scene).whole();
        renderer_.Render();
        const SurfacePtr fresh = RenderSceneToSurface(scene);
        int unlike = 0;
        for (int y = 0; y < 200; ++y) {
            const auto* kept = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target_->pixels) + y * target_->pitch);
            const auto* drawn = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(fresh->pixels) + y * fresh->pitch);
            for (int x = 0; x < 200; ++x) unlike += kept[x] != drawn[x];
        }
        return unlike;
    }
    bool redrewAll() const { return redrewAll_; }
    bool drewOverKeptLine() const { return renderer_.drewOverKeptLine(); }
    long long keptUnderLineArea() const { return renderer_.keptUnderLineArea(); }

private:
    SurfacePtr target_{SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32)};
    RendererPtr software_{SDL_CreateSoftwareRenderer(target_.get())};
    SceneRenderer renderer_{software_.get(), SDL_PIXELFORMAT_RGBA32};
    bool redrewAll_ = false;
};

bool Covers(const DirtyRegion& dirty, SDL_Rect area) {
    SDL_Rect covered{};
    for (const SDL_Rect& r : dirty.rects()) {
        if (SDL_IntersectRect(&r, &area, &covered) && covered.w == area.w && covered.h == area.h) return true;
    }
    return false;
}

bool Touches(const DirtyRegion& dirty, SDL_Rect area) {
    for (const SDL_Rect& r : dirty.rects()) {
        if (SDL_HasIntersection(&r, &area)) return true;
    }
    return false;
}

TEST_F(SceneRendererTest, AChangeMarksWhereItWasAndWhereItIsAndNothingElse) {
    KeptPicture picture;
    SpriteRenderer* sprite = AddSprite(sprites_.Make("Red", {255, 0, 0, 255}), {0.0f, 0.0f});
    Text* text = AddElement<Text>(AddCanvas(), {100, 150}, {160, 40});
    text->text = "Score";
    auto* line = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
    line->startColor = line->endColor = Color::White();
    const std::vector<Vector3> start = {{-4, -4}, {-3, -4}};
    line->SetPositions(start);

    EXPECT_TRUE(picture.Prepare(scene_).whole());  // nothing drawn yet
    picture.Render();
    EXPECT_TRUE(picture.Prepare(scene_).empty());
    picture.Render();

    constexpr SDL_Rect kSpriteBefore = {90, 90, 20, 20}, kSpriteAfter = {92, 90, 20, 20};
    constexpr SDL_Rect kText = {20, 30, 160, 40}, kLineStart = {15, 175, 10, 10}, kLineGrowth = {42, 178, 16, 4};
    sprite->transform().localPosition = {0.1f, 0.0f};
    const DirtyRegion& moved = picture.Prepare(scene_);
    EXPECT_TRUE(Covers(moved, kSpriteBefore));
    EXPECT_TRUE(Covers(moved, kSpriteAfter));
    EXPECT_FALSE(Touches(moved, kText));
    EXPECT_FALSE(moved.whole());
    picture.Render();

    text->color = {1, 0, 0, 1};
    EXPECT_TRUE(Touches(picture.Prepare(scene_), kText));
    picture.Render();
    text->text = "Score!";
    EXPECT_TRUE(Touches(picture.Prepare(scene_), kText));
    picture.Render();

    // A line that grows marks what the new position adds, not the whole line.
    line->SetPositionCount(3);
    line->SetPosition(2, {-2, -4});
    const DirtyRegion& grown = picture.Prepare(scene_);
    EXPECT_TRUE(Covers(grown, kLineGrowth));
    EXPECT_FALSE(Touches(grown, kLineStart));
    EXPECT_FALSE(Touches(grown, kSpriteAfter));
    picture.Render();
}

// A picture kept across frames and redrawn only where it changed stays the picture drawn afresh, pixel
// for pixel, through a sequence of every kind of change.
TEST_F(SceneRendererTest, AKeptPictureEqualsAFreshOneAfterEveryChange) {
    KeptPicture picture;
    SpriteRenderer* sprite = AddSprite(sprites_.Make("Red", {255, 0, 0, 255}), {-2.0f, 2.0f});
    SpriteRenderer* scaled = AddSprite(sprites_.Make("Split", {0, 255, 0, 255}, true), {2.0f, -1.0f}, "Default", 1);
    scaled->transform().localScale = {1.7f, 1.3f, 1.0f};
    auto* line = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = {1.0f, 1.0f, 0.6f, 1.0f};
    const std::vector<Vector3> begun = {{-4, -3}, {-3.5f, -2.8f}};
    line->SetPositions(begun);
    auto* particles = scene_.CreateObject("Particles")->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startSize = 1.3f;  // 26 pixels of a 20-pixel picture: copied scaled, so never cut by a redraw
    particles->sprite = sprites_.Make("Spark", {255, 128, 0, 255}, true);
    particles->transform().localPosition = {-1.0f, -2.7f};
    particles->Emit(4);
    Canvas* canvas = AddCanvas();
    Image* image = AddElement<Image>(canvas, {150, 50}, {50, 40});
    image->color = {0.2f, 0.4f, 1.0f, 0.7f};
    image->type = Image::Type::Filled;
    image->fillAmount = 0.3f;
    Text* text = AddElement<Text>(canvas, {100, 170}, {160, 40});
    text->text = "Level 1";
    text->fontSize = 20;
    ASSERT_EQ(picture.PixelsUnlikeAFreshPicture(scene_), 0);

    int step = 0;
    auto expectSame = [&](const char* what) {
        SCOPED_TRACE(testing::Message() << "step " << ++step << ": " << what);
        EXPECT_EQ(picture.PixelsUnlikeAFreshPicture(scene_), 0);
    };
    for (int i = 0; i < 96; ++i) {  // a stroke growing a position a frame, across the scaled sprite
        const float t = static_cast<float>(i) / 95.0f;
        line->SetPositionCount(line->positionCount() + 1);
        line->SetPosition(line->positionCount() - 1, {-3.4f + 7.0f * t, -2.8f + 2.0f * std::sin(t * 9.0f)});
        if (i % 8 == 7) {
            expectSame("grown");
            EXPECT_FALSE(picture.redrewAll());  // only round the stroke's end
            if (i > 40) {  // long enough to keep the picture under its end
                EXPECT_TRUE(picture.drewOverKeptLine());
            }
        }
    }
    line->SetPosition(50, {0.0f, 1.0f});
    expectSame("a middle position moved");
    line->SetPositionCount(70);
    expectSame("shortened");
    line->startColor = line->endColor = {1.0f, 0.5f, 0.5f, 0.8f};
    expectSame("line recoloured, translucent");
    sprite->transform().localPosition = {-1.3f, 1.6f};
    expectSame("sprite moved");
    scaled->transform().localEulerAngles = {0.0f, 0.0f, 30.0f};
    expectSame("scaled sprite turned");
    sprite->sortingOrder = 5;
    expectSame("sprite moved to the front");
    particles->transform().localPosition = {3.0f, 3.0f};
    particles->Emit(3);
    expectSame("more particles");
    image->fillAmount = 0.8f;
    expectSame("image filled further");
    text->text = "Level 2";
    expectSame("text changed");
    canvas->gameObject().SetActive(false);
    expectSame("interface hidden");
    canvas->gameObject().SetActive(true);
    sprite->gameObject().SetActive(false);
    expectSame("interface shown, sprite hidden");
    auto* second = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
    second->startWidth = 0.3f, second->endWidth = 0.1f;
    second->startColor = Color::White(), second->endColor = {0.0f, 0.0f, 1.0f, 1.0f};
    const std::vector<Vector3> tapered = {{-4, 4}, {0, 3}, {4, 4}};
    second->SetPositions(tapered);
    expectSame("a second, tapered line");
    line->gameObject().SetActive(false);
    expectSame("the first line gone");
    scene_.FindObjectsOfType<Camera>().front()->transform().localPosition = {0.5f, -0.25f, -10.0f};
    expectSame("camera moved");
}

// The picture kept under a growing line holds only the line's box and a margin round it; what lies
// beyond it is drawn from the background up, and the picture stays the one drawn afresh: pictures cut by
// its edges at fractions of a pixel, a text and a bar changing every frame across them, scaled copies
// (never cut). It grows with the line and goes with it.
TEST_F(SceneRendererTest, ThePictureKeptUnderALineHoldsOnlyTheLinesSurroundings) {
    KeptPicture picture;
    auto tile = sprites_.Make("Tile", {200, 60, 40, 255});
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {  // a picture every 1.6 units, 0.37 pixels off the grid
            AddSprite(tile, {-4.2f + 1.6f * static_cast<float>(column) + 0.0185f, -4.2f + 1.6f * static_cast<float>(row) + 0.0185f});
        }
    }
    for (const float along : {-1.98f, -1.78f, -1.58f, -1.38f}) {  // across the kept picture's left and top edges
        AddSprite(tile, {along + 0.0185f, 0.2f}, "Default", 1);
        AddSprite(tile, {0.2f, -along - 0.0185f}, "Default", 1);
    }
    auto* sparks = scene_.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->startSize = 1.3f;  // copied scaled
    sparks->sprite = sprites_.Make("Spark", {255, 128, 0, 255}, true);
    sparks->transform().localPosition = {-2.2f, 0.1f};
    sparks->Emit(2);
    auto* line = scene_.CreateObject("Line")->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.3f;
    line->startColor = line->endColor = {1.0f, 1.0f, 0.6f, 0.9f};
    line->SetPositions(std::vector<Vector3>{{-0.5f, 0.0f}, {-0.45f, 0.02f}});
    Canvas* canvas = AddCanvas();
    Text* text = AddElement<Text>(canvas, {100, 100}, {200, 24});  // a row across the whole output
    text->text = "0";
    text->fontSize = 18;
    text->alignment = TextAnchor::MiddleLeft;
    Image* bar = AddElement<Image>(canvas, {103, 100}, {12, 200});  // a column down the whole output
    bar->color = {0.3f, 0.9f, 0.3f, 0.6f};
    bar->type = Image::Type::Filled;
    ASSERT_EQ(picture.PixelsUnlikeAFreshPicture(scene_), 0);

    long long keptArea = 0;
    auto grow = [&](int samples, float toX) {
        const Vector3 from = line->GetPosition(line->positionCount() - 1);
        for (int i = 1; i <= samples; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(samples);
            line->SetPositionCount(line->positionCount() + 1);
            line->SetPosition(line->positionCount() - 1, {from.x + (toX - from.x) * t, 0.5f * std::sin(t * 17.0f)});
            text->text = std::string(static_cast<std::size_t>(i % 7 + 1), 'W') + std::to_string(i);
            bar->fillAmount = static_cast<float>(i % 10) / 10.0f;
            SCOPED_TRACE(testing::Message() << "sample " << i);
            ASSERT_EQ(picture.PixelsUnlikeAFreshPicture(scene_), 0);
        }
        EXPECT_TRUE(picture.drewOverKeptLine());
        EXPECT_GT(picture.keptUnderLineArea(), keptArea);
        keptArea = picture.keptUnderLineArea();
    };
    grow(60, 0.5f);
    EXPECT_LT(keptArea, 200 * 200 / 2);
    grow(30, 2.5f);  // further right: the kept picture grows
    line->gameObject().SetActive(false);
    ASSERT_EQ(picture.PixelsUnlikeAFreshPicture(scene_), 0);
    EXPECT_EQ(picture.keptUnderLineArea(), 0);
}

// A picture SDL copies scaled (here a particle's, which is not resampled) comes out of a partial redraw as
// it does whole, wherever the redrawn region would cut it: a small mark sweeps across it a pixel a frame.
TEST_F(SceneRendererTest, APictureCopiedScaledComesOutOfAPartialRedrawAsWhole) {
    KeptPicture picture;
    auto* particles = scene_.CreateObject("Particles")->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startSize = 1.7f;  // 34 pixels of a 20-pixel picture
    particles->sprite = sprites_.Make("Split", {255, 0, 0, 255}, true);
    particles->Emit(1);
    Image* mark = AddElement<Image>(AddCanvas(), {70, 100}, {3, 3});
    mark->color = {0, 1, 0, 1};
    ASSERT_EQ(picture.PixelsUnlikeAFreshPicture(scene_), 0);
    for (int x = 71; x < 130; ++x) {
        SCOPED_TRACE(x);
        mark->rectTransform()->anchoredPosition = {static_cast<float>(x), 100.0f + static_cast<float>(x % 7)};
        ASSERT_EQ(picture.PixelsUnlikeAFreshPicture(scene_), 0);
        EXPECT_FALSE(picture.redrewAll());
    }
}

TEST_F(SceneRendererTest, HeadlessScreenshotIsAPngOfTheScreen) {
    AddSprite(sprites_.Make("Red", {255, 0, 0, 255}), {0.0f, 0.0f});
    testsupport::TempFolder out;
    ASSERT_TRUE(SaveHeadlessScreenshot(scene_, out / "shot.png"));
    const SurfacePtr loaded(IMG_Load((out / "shot.png").string().c_str()));
    ASSERT_TRUE(loaded);
    surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    EXPECT_EQ(surface_->w, 200);
    EXPECT_EQ(surface_->h, 200);
    ExpectColor(WorldPixel(0.0f, 0.0f), {255, 0, 0, 255});

    EXPECT_FALSE(SaveHeadlessScreenshot(scene_, out / "missing-folder" / "shot.png"));
}

}  // namespace
