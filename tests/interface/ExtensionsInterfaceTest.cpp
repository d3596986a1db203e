// The interface-rectangle helpers of Extensions on a 540×960 screen with a canvas of the same
// reference size, so one canvas unit is one pixel and the canvas centre is (270, 480).
#include <gtest/gtest.h>

#include "interface/Extensions.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Gives each test a canvas on a screen of fixed size and restores the previous screen size
// afterwards, since that size is static and shared with other tests.
class InterfaceTest : public ::testing::Test {
protected:
    InterfaceTest() {
        engine::Screen::SetSize(540, 960);
        canvas = world.scene().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    ~InterfaceTest() override { engine::Screen::SetSize(savedWidth, savedHeight); }

    // Places a rectangle by the offset of its pivot from its anchors. With the defaults both are
    // centred, so on the canvas {50, 50} puts the middle of the element at pixel (320, 530).
    RectTransform* Element(const char* name, GameObject* parent, Vector2 size, Vector2 position = {}) {
        auto* rt = world.scene().CreateObject(name, parent)->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }
    GameObject* Picture(const char* name, Vector2 size, Vector2 position) {
        RectTransform* rt = Element(name, canvas, size, position);
        // The Image is what makes the element a raycast target; a bare RectTransform would not be
        // hit.
        rt->gameObject().AddComponent<engine::Image>();
        return &rt->gameObject();
    }

    // Member initialisers run before the constructor's body, so these hold the size from before
    // SetSize changes it.
    int savedWidth = engine::Screen::width();
    int savedHeight = engine::Screen::height();
    testsupport::TestWorld world;
    GameObject* canvas = nullptr;
};

TEST_F(InterfaceTest, UIRaycastGivesTheTopmostElement) {
    world.scene().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    // Below covers x 170 to 370 and y 380 to 580; Above covers x 270 to 370 and y 480 to 580.
    // Point (300, 510) lies in both, (200, 400) only in Below, and (10, 10) in neither.
    GameObject* below = Picture("Below", {200, 200}, {});
    GameObject* above = Picture("Above", {100, 100}, {50, 50});

    EXPECT_EQ(Extensions::UIRaycast({300, 510}), above);  // both cover it; the later sibling is on top
    EXPECT_EQ(Extensions::UIRaycast({200, 400}), below);
    EXPECT_EQ(Extensions::UIRaycast({10, 10}), nullptr);
    // Switched off as a target, the upper picture lets the ray through to the one beneath.
    above->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(Extensions::UIRaycast({300, 510}), below);
}

TEST_F(InterfaceTest, UIRaycastWithoutAnEventSystemHitsNothing) {
    // The picture fills the screen, so a miss at its centre can be due only to the absent event
    // system.
    Picture("Full", {540, 960}, {});
    EXPECT_EQ(Extensions::UIRaycast({270, 480}), nullptr);
}

TEST_F(InterfaceTest, SetAnchorPresets) {
    struct Case {
        AnchorPresets preset;
        Vector2 min;
        Vector2 max;
    };
    const Case cases[] = {
        {AnchorPresets::TopLeft, {0, 1}, {0, 1}},
        {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
        {AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}},
        {AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
        {AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},
        {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
        // BottomStretch and values outside the presets move the rectangle but keep its anchors.
        {AnchorPresets::BottomStretch, {0.2f, 0.3f}, {0.4f, 0.6f}},
        {static_cast<AnchorPresets>(17), {0.2f, 0.3f}, {0.4f, 0.6f}},
        {static_cast<AnchorPresets>(-1), {0.2f, 0.3f}, {0.4f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        RectTransform* rt = Element("Box", canvas, {10, 10});
        // These starting anchors match none of the presets, so a case that keeps them can be told
        // from one that sets them.
        rt->anchorMin = {0.2f, 0.3f};
        rt->anchorMax = {0.4f, 0.6f};
        // The offset is applied in every case, also for the values that leave the anchors as they
        // were.
        Extensions::SetAnchor(*rt, c.preset, 12, -7);
        EXPECT_EQ(rt->anchoredPosition, Vector2(12, -7));
        EXPECT_EQ(rt->anchorMin, c.min);
        EXPECT_EQ(rt->anchorMax, c.max);
    }
}

TEST_F(InterfaceTest, SetPivotPresets) {
    RectTransform* rt = Element("Box", canvas, {10, 10});
    Extensions::SetPivot(*rt, PivotPresets::TopRight);
    EXPECT_EQ(rt->pivot, Vector2(1, 1));
    Extensions::SetPivot(*rt, PivotPresets::BottomCenter);
    EXPECT_EQ(rt->pivot, Vector2(0.5f, 0));
    // Expects the pivot of the previous call to stay, which is why this follows a preset other
    // than the default centre.
    Extensions::SetPivot(*rt, static_cast<PivotPresets>(9));
    EXPECT_EQ(rt->pivot, Vector2(0.5f, 0));
}

TEST_F(InterfaceTest, TransformBoundsToMeasuresInTheTargetsUnits) {
    RectTransform* frame = Element("Frame", canvas, {200, 100}, {40, 0});
    frame->transform().localScale = {3, 3, 1};  // the target's own scale does not change its units
    RectTransform* box = Element("Box", &frame->gameObject(), {50, 20}, {30, 10});
    // With its pivot at the lower left corner the box grows only right and up. In the frame's
    // units it starts at (30, 10) and, doubled by its scale, measures 100 by 40, so its centre is
    // (80, 30). From the canvas this is tripled and shifted by the frame's 40: centre (280, 90),
    // size 300 by 120.
    box->pivot = {0, 0};
    box->transform().localScale = {2, 2, 1};

    EXPECT_EQ(Extensions::TransformBoundsTo(box, frame->gameObject()),
              (Extensions::Bounds{{80, 30, 0}, {100, 40, 0}}));
    // Measured from the canvas, the frame's scale shows.
    EXPECT_EQ(Extensions::TransformBoundsTo(box, *canvas), (Extensions::Bounds{{280, 90, 0}, {300, 120, 0}}));
    // A null source gives empty bounds instead of being dereferenced.
    EXPECT_EQ(Extensions::TransformBoundsTo(nullptr, *canvas), Extensions::Bounds{});
}

// Adds a vertical scroll view: a window of 200 by 300 over content that is as wide as the window
// and 900 high, which leaves 600 units to scroll.
class ScrollTest : public InterfaceTest {
protected:
    ScrollTest() {
        RectTransform* view = Element("Scroll", canvas, {200, 300});
        scroll = view->gameObject().AddComponent<engine::ScrollRect>();
        RectTransform* viewport = Element("Viewport", &view->gameObject(), {0, 0});
        // Stretched anchors with a size delta of zero make the viewport exactly as large as the
        // scroll view.
        viewport->anchorMin = {0, 0};
        viewport->anchorMax = {1, 1};
        scroll->viewport = viewport;
        scroll->content = Element("Content", &viewport->gameObject(), {0, 900});
        // Anchored and pivoted at its top edge, the content hangs down from the top of the
        // viewport, so positions along it are measured from there.
        scroll->content->anchorMin = {0, 1};
        scroll->content->anchorMax = {1, 1};
        scroll->content->pivot = {0.5f, 1};
    }
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalizeScrollDistanceIsAFractionOfTheScrollableRange) {
    // Axis 1 is vertical: 300 / 600 = 0.5. On axis 0 the range is 200 − 200 = 0, and the expected
    // result is 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(Extensions::NormalizeScrollDistance(*scroll, 1, 300), 0.5f);  // 300 of 900 − 300
    EXPECT_FLOAT_EQ(Extensions::NormalizeScrollDistance(*scroll, 0, 50), 0.0f);   // as wide as the view
    EXPECT_FLOAT_EQ(Extensions::NormalizeScrollDistance(*scroll, 2, 50), 0.0f);
    // Cleared here so that the error found below comes from axis 3 and not from the call before
    // it.
    engine::Log::ClearCapture();
    EXPECT_FLOAT_EQ(Extensions::NormalizeScrollDistance(*scroll, 3, 50), 0.0f);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "axis 3"));
}

TEST_F(ScrollTest, SnapPositionUsesTheLayoutOfNow) {
    auto* layout = scroll->content->gameObject().AddComponent<engine::LayoutGroup>();
    layout->controlChildCrossSize = true;
    RectTransform* rows[3];
    // The loop variable is a reference to the array slot, so each new row is stored in the array.
    // All rows are created at the same position; only a layout pass moves them apart.
    for (RectTransform*& row : rows) row = Element("Row", &scroll->content->gameObject(), {10, 100});

    // No frame has run, so only the rebuild places the third row 200 units down the content.
    EXPECT_EQ(Extensions::GetSnapToPositionToBringChildIntoView(*scroll, *rows[2]), Vector2(0, 250));
}

}  // namespace
