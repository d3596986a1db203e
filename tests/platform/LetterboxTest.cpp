/*
 * Builds a scene by hand in a window whose shape the game does not allow, renders it to a surface
 * and reads single pixels back to prove where the picture ends and the bars begin. The camera's
 * red background, a white line in the world and a green interface square each mark one kind of
 * drawing, so a wrong colour tells which of them missed the area. The engine comes before the
 * scene is filled, since its settings fix the screen area.
 */
#include "platform/backends/sdl/Letterbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/sdl/Screenshot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb PixelAt(const SDL_Surface& surface, int x, int y) {
    const testsupport::Rgba pixel = testsupport::PixelAt(surface, x, y);
    return {pixel.r, pixel.g, pixel.b};
}

}  // namespace

// A landscape 300 × 200 window shows a 3:4 game: 150 × 200 in the middle, black bars either side. The
// world and the interface draw inside the area only, counted from its own corner.
TEST(Letterbox, AWindowOfAnotherShapeShowsTheGameBetweenBars) {
    testsupport::TempFolder dir;
    Engine engine({dir.path(), {{"screen", {{"width", 300}, {"height", 200}, {"narrowestAspect", 0.428571},
                                            {"widestAspect", 0.75}}}}});
    // At 300 / 200 = 1.5 the window is wider than the widest aspect of 0.75, so the height stays
    // 200, the width becomes 200 × 0.75 = 150 and the remaining 150 pixels split into 75 on either
    // side.
    ASSERT_EQ(Screen::area(), (ScreenArea{75, 0, 150, 200}));
    Scene& scene = engine.scene();
    auto* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    camera->transform().localPosition = {0, 0, -10};
    camera->backgroundColor = {1, 0, 0, 1};
    auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();  // far wider than the view
    line->startWidth = line->endWidth = 1.0f;
    line->startColor = line->endColor = Color::White();
    line->SetPositions(std::vector<Vector3>{{-100, 0}, {100, 0}});
    auto* canvas = scene.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    auto* corner = scene.CreateObject("Corner", &canvas->gameObject())->AddComponent<RectTransform>();
    corner->anchorMin = corner->anchorMax = {0, 0};
    corner->anchoredPosition = {5, 5};
    corner->sizeDelta = {10, 10};
    corner->gameObject().AddComponent<Image>()->color = {0, 1, 0, 1};

    const SurfacePtr picture = RenderSceneToSurface(scene);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->w, 300);
    ASSERT_EQ(picture->h, 200);
    const Rgb black{0, 0, 0}, red{255, 0, 0}, white{255, 255, 255}, green{0, 255, 0};
    EXPECT_EQ(PixelAt(*picture, 10, 50), black);
    EXPECT_EQ(PixelAt(*picture, 290, 50), black);
    EXPECT_EQ(PixelAt(*picture, 74, 100), black);  // the line stops at the area's edge
    EXPECT_EQ(PixelAt(*picture, 226, 100), black);
    EXPECT_EQ(PixelAt(*picture, 76, 100), white);
    EXPECT_EQ(PixelAt(*picture, 150, 50), red);
    // Rows count from the top, so row 195 lies 5 pixels above the bottom edge, and column 80 is 75
    // + 5: the anchored position of the square.
    EXPECT_EQ(PixelAt(*picture, 80, 195), green);  // the interface's bottom left is the area's
    EXPECT_EQ(PixelAt(*picture, 70, 195), black);
}
