/*
 * Drives the UI toolkit the way a game would: canvases and elements are built in a test world,
 * pointer states are fed in frame by frame, and the resulting rectangles, hits, colours and events
 * are compared with values worked out by hand. The fixture's screen of 540 by 960 matches the
 * canvas reference size, so one canvas unit is one pixel until a test changes the screen or the
 * scaling. Coordinates start at the bottom left with y pointing up. Pointer input has to be set
 * before the world's frame runs, since the controls react during that frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;
using testsupport::ExpectNear;

namespace {

// Filled by position in the tables below, so the order of the fields matters. An entry that leaves
// out the pivot gets the centre.
struct Layout {
    Vector2 anchorMin, anchorMax, position, size;
    Vector2 pivot = {0.5f, 0.5f};
};

class UiToolkitTest : public ::testing::Test {
protected:
    // Screen size and input are global, so they are set before a test and put back after it.
    // Otherwise a test that resizes the screen would shift the expected rectangles of the next
    // one.
    void SetUp() override {
        Screen::SetSize(540, 960);
        Input::Reset();
        events = world.scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        Screen::SetSize(540, 960);
        Input::Reset();
    }

    Canvas* MakeCanvas(const char* name, int order) {
        auto* canvas = world.scene().CreateObject(name)->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        return canvas;
    }
    // On an axis where the two anchors coincide, the size is the element's own. Where they differ,
    // it is added to the stretch between them, so a negative value leaves a margin.
    RectTransform* Element(const char* name, GameObject* parent, const Layout& l) {
        auto* rt = world.scene().CreateObject(name, parent)->AddComponent<RectTransform>();
        rt->anchorMin = l.anchorMin;
        rt->anchorMax = l.anchorMax;
        rt->anchoredPosition = l.position;
        rt->sizeDelta = l.size;
        rt->pivot = l.pivot;
        return rt;
    }
    // An image covering r (canvas units from the bottom left of the parent).
    Image* ImageAt(const char* name, GameObject* parent, Rect r) {
        // With both anchors and the pivot at the bottom left corner, position and size are simply
        // those of r.
        RectTransform* rt = Element(name, parent, {{0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0}});
        return rt->gameObject().AddComponent<Image>();
    }
    // One call is one frame. A press and its release therefore need two calls, and a drag needs at
    // least one more in between.
    void Pointer(bool held, Vector2 at) {
        Input::BeginFrame(held, at);
        world.Frame();
    }
    std::vector<std::string> HitsAt(Vector2 at) const {
        std::vector<std::string> names;
        for (const auto& hit : events->RaycastAll(at)) names.push_back(hit.gameObject->name());
        return names;
    }

    testsupport::TestWorld world;
    EventSystem* events = nullptr;
};

TEST_F(UiToolkitTest, AnchorsPivotsAndSizesPlaceRectanglesOnTheScreen) {
    GameObject* canvas = &MakeCanvas("Canvas", 0)->gameObject();
    // In the first case the anchor is the screen's centre (270, 480). Moved by (10, 20) and taken
    // back by half the size, it gives (230, 475). In the last case the right edge lies at 540 - 10
    // = 530, so the left one is at 470, and the height is 960 - 100 = 860, centred on 480.
    const struct {
        Layout layout;
        Rect screen;
    } cases[] = {
        {{{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}}, {230, 475, 100, 50}},
        {{{0, 0}, {1, 1}, {0, 0}, {-20, -40}}, {10, 20, 520, 920}},                   // stretched both ways
        {{{0, 1}, {0, 1}, {5, -5}, {100, 50}, {0, 1}}, {5, 905, 100, 50}},            // top left corner
        {{{0, 0}, {1, 0}, {0, 10}, {-40, 80}, {0.5f, 0}}, {20, 10, 500, 80}},         // bottom strip
        {{{1, 0}, {1, 1}, {-10, 0}, {60, -100}, {1, 0.5f}}, {470, 50, 60, 860}},      // right column
    };
    for (const auto& c : cases) {
        RectTransform* rt = Element("e", canvas, c.layout);
        ExpectNear(rt->ScreenRect(), c.screen);
        // Holds only because the canvas scale is 1 here: rect() is in canvas units and
        // ScreenRect() in pixels.
        EXPECT_FLOAT_EQ(rt->rect().width, c.screen.width);
    }
}

TEST_F(UiToolkitTest, NestedElementsFollowTheCanvasScaleAndTheirParentsScale) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas->size(), (Vector2{540, 960}));
    EXPECT_EQ(canvas->CanvasToScreen({10, 20}), (Vector2{20, 40}));
    // The panel is 500 by 920 units with a margin of 20, so at scale 2 it starts at pixel 40 and
    // measures 1000 by 1840. The corner element is pinned to the panel's top right at (1040, 1880)
    // and extends 200 pixels back from there.
    RectTransform* panel = Element("Panel", &canvas->gameObject(), {{0, 0}, {1, 1}, {0, 0}, {-40, -40}});
    RectTransform* corner = Element("Corner", &panel->gameObject(), {{1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1}});
    ExpectNear(panel->ScreenRect(), {40, 40, 1000, 1840});
    ExpectNear(corner->ScreenRect(), {840, 1680, 200, 200});

    // The centre stays at (540, 960), so the halved panel runs from 290 to 790 across. The child
    // shrinks with it and stays in its corner: 790 - 100 = 690.
    panel->transform().localScale = {0.5f, 0.5f, 1};  // about the panel's pivot, its centre
    ExpectNear(panel->ScreenRect(), {290, 500, 500, 920});
    ExpectNear(corner->ScreenRect(), {690, 1320, 100, 100});

    panel->transform().localScale = {1, 1, 1};
    // The width becomes 300 although the anchors stretch the panel across 540 units, so the size
    // delta has to make up the difference. The other axis is left alone.
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(panel->rect().width, 300);
    EXPECT_FLOAT_EQ(panel->rect().height, 920);

    Screen::SetSize(1080, 960);  // twice as wide as the reference, as high
    // Match 0 follows the width (1080 / 540 = 2) and match 1 the height (960 / 960 = 1). Halfway
    // the two are blended by their logarithms, which gives the square root of 2 and not the
    // average, 1.5.
    for (auto [match, scale] : {std::pair{0.0f, 2.0f}, {1.0f, 1.0f}, {0.5f, std::sqrt(2.0f)}}) {
        canvas->matchWidthOrHeight = match;
        EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-5f) << match;
    }
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

// Expanded, the reference rectangle always fits: the screen's extra length becomes canvas units.
TEST_F(UiToolkitTest, AnExpandedCanvasHoldsTheWholeReferenceOnEveryShape) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    struct Case {
        int width, height;
        float scale;
        Vector2 size;
    };
    // The smaller of the two ratios wins. For 450 by 1050 they are 0.833 and 1.094, so the scale
    // is 0.833 and the canvas becomes 1050 / 0.833 = 1260 units high. For 270 by 240 they are 0.5
    // and 0.25, which gives a width of 270 / 0.25 = 1080.
    const Case cases[] = {
        {540, 960, 1.0f, {540, 960}},     // the reference
        {450, 1050, 450.0f / 540.0f, {540, 1260}},  // taller
        {720, 960, 1.0f, {720, 960}},     // wider
        {270, 240, 0.25f, {1080, 960}},   // smaller and much wider
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-6f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas->size().x, c.size.x, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas->size().y, c.size.y, 1e-3f) << c.width << "x" << c.height;
    }
}

TEST_F(UiToolkitTest, RaycastAllListsTopmostFirstAndSkipsWhatCannotBeHit) {
    Canvas* front = MakeCanvas("Front", 1);  // created first, drawn last
    Canvas* back = MakeCanvas("Back", 0);
    Image* first = ImageAt("first", &back->gameObject(), {0, 0, 200, 200});
    Image* second = ImageAt("second", &back->gameObject(), {100, 100, 200, 200});
    // Placed relative to its parent, so on the screen it covers 150 to 200 on both axes.
    Image* child = ImageAt("child", &second->gameObject(), {50, 50, 50, 50});
    GameObject& groupObject = Element("group", &front->gameObject(), {{0, 0}, {1, 1}, {}, {}})->gameObject();
    auto* group = groupObject.AddComponent<CanvasGroup>();
    ImageAt("overlay", &groupObject, {120, 120, 100, 100});

    // This point lies inside all four images, so what drops out of the list below does so because
    // of a switch and not because of its place.
    const Vector2 at = {160, 160};
    EXPECT_EQ(HitsAt(at), (std::vector<std::string>{"overlay", "child", "second", "first"}));
    // The switch acts on everything below the group, while raycastTarget takes out just the one
    // image and lets the pointer through to what lies behind it.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitsAt(at), (std::vector<std::string>{"child", "second", "first"}));
    child->raycastTarget = false;
    EXPECT_EQ(HitsAt(at), (std::vector<std::string>{"second", "first"}));
    first->gameObject().SetActive(false);
    second->SetEnabled(false);
    EXPECT_TRUE(HitsAt(at).empty());
    group->blocksRaycasts = true;
    back->SetEnabled(false);
    EXPECT_EQ(HitsAt(at), (std::vector<std::string>{"overlay"}));

    // The group's element covers the whole screen but has no graphic, so it does not count as
    // something under the pointer.
    Input::BeginFrame(false, {500, 900});
    EXPECT_FALSE(events->IsPointerOverGameObject());
    Input::BeginFrame(false, at);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current(), events);
}

TEST_F(UiToolkitTest, DrawOrderFollowsCanvasesThenHierarchyWithGroupAlpha) {
    Canvas* top = MakeCanvas("Top", 3);
    Canvas* base = MakeCanvas("Base", 0);
    // Groups multiply along the hierarchy. "label" has no group of its own but sits under two with
    // 0.5, so its opaque colour comes out at 0.25.
    GameObject& fading = Element("fading", &base->gameObject(), {{0, 0}, {1, 1}, {}, {}})->gameObject();
    fading.AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* back = ImageAt("back", &fading, {0, 0, 10, 10});
    back->color = {1, 0, 0, 0.8f};
    back->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* label = world.scene().CreateObject("label", &back->gameObject())->AddComponent<engine::Text>();
    // A tint multiplies the colour as a group does, which takes white down to 0.5.
    ImageAt("front", &base->gameObject(), {5, 5, 10, 10})->tint = {1, 1, 1, 0.5f};
    // A canvas inside another draws its own graphics: "inNested" is missing from the list of base,
    // and the nested canvas takes its own turn in the drawing order.
    Canvas* nested = world.scene().CreateObject("Nested", &base->gameObject())->AddComponent<Canvas>();
    ImageAt("inNested", &nested->gameObject(), {0, 0, 1, 1});

    std::vector<std::string> names;
    std::vector<float> alphas;
    for (const auto& item : base->GraphicsInDrawOrder()) {
        names.push_back(item.graphic->name());
        alphas.push_back(item.color.a);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"back", "label", "front"}));
    EXPECT_NEAR(alphas[0], 0.2f, 1e-6f);  // 0.8 × 0.5 × 0.5
    EXPECT_NEAR(alphas[1], 0.25f, 1e-6f);
    EXPECT_NEAR(alphas[2], 0.5f, 1e-6f);
    ExpectNear(base->GraphicsInDrawOrder()[1].screenRect, {0, 0, 10, 10});  // no RectTransform: the parent's
    EXPECT_EQ(label->canvas(), base);

    auto canvases = Canvas::InDrawOrder(world.scene());
    EXPECT_EQ(canvases, (std::vector<Canvas*>{base, nested, top}));
    // Takes the nested canvas out as well, even though that one is still enabled itself.
    base->SetEnabled(false);
    EXPECT_EQ(Canvas::InDrawOrder(world.scene()), (std::vector<Canvas*>{top}));
}

TEST_F(UiToolkitTest, AButtonClicksOnceForAPressAndReleaseOverIt) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* background = ImageAt("Next", &canvas->gameObject(), {100, 100, 200, 80});
    auto* button = background->gameObject().AddComponent<Button>();
    button->targetGraphic = background;
    // The point (120, 120) used below lies on this label, which covers 110 to 160 across and 110
    // to 130 up. It has no button, so the press has to be handed on to its parent.
    ImageAt("Label", &background->gameObject(), {10, 10, 50, 20});  // a press on it reaches the button
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    const Vector2 over = {200, 140}, label = {120, 120}, outside = {10, 10};
    // A click needs both ends over the button. Leaving before the release or arriving with the
    // pointer already held gives none, and neither does a button switched off by itself or by the
    // group on its canvas.
    const struct {
        Vector2 press, release;
        bool interactable, groupInteractable;
        int clicks;
    } cases[] = {
        {over, over, true, true, 1},      {label, over, true, true, 1},  {over, outside, true, true, 0},
        {outside, over, true, true, 0},   {over, over, false, true, 0},  {over, over, true, false, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        button->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        Pointer(true, c.press);
        Pointer(true, c.release);
        Pointer(false, c.release);
        // A second frame with the pointer up would reveal a click that fires for as long as the
        // pointer is released instead of once.
        Pointer(false, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.press.x << " → " << c.release.x;
    }

    button->interactable = true;
    group->interactable = true;
    Pointer(true, over);
    EXPECT_EQ(background->tint, button->colors.pressedColor);
    Pointer(false, over);
    EXPECT_EQ(background->tint, button->colors.normalColor);
    button->interactable = false;
    // The pointer does not change here: the frame alone must bring the disabled colour.
    world.Frame();
    EXPECT_EQ(background->tint, button->colors.disabledColor);
    EXPECT_EQ(background->color, engine::Color::White());  // the authored colour is left alone
}

// A toggle starts switched on, so the first click turns it off. The mark is hidden through the
// alpha of its tint, and its object stays active.
TEST_F(UiToolkitTest, AToggleFlipsOnClickAndShowsItsMarkWhileOn) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* box = ImageAt("Music", &canvas->gameObject(), {0, 0, 50, 50});
    auto* toggle = box->gameObject().AddComponent<engine::Toggle>();
    Image* mark = ImageAt("Check", &box->gameObject(), {5, 5, 40, 40});
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    Pointer(true, {25, 25});
    Pointer(false, {25, 25});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(mark->tint.a, 0.0f);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(mark->tint.a, 1.0f);
    // The toggle is already on after the silent change, so this call reports nothing. The two
    // recorded values are from the click and from the last call.
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

TEST_F(UiToolkitTest, ImagesFillStripsAndPiesAndKeepTheirAspect) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* image = ImageAt("Bar", &canvas->gameObject(), {0, 0, 100, 40});
    const Rect r = image->ScreenRect();
    using V = std::vector<Vector2>;
    // The points are the corners of a polygon to be drawn as a triangle fan. An unfilled image
    // gives its four corners, clockwise from the bottom left.
    EXPECT_EQ(image->VisibleFan(r), (V{{0, 0}, {0, 40}, {100, 40}, {100, 0}}));

    image->type = Image::Type::Filled;
    // Horizontal fills start at the left for origin 0 and at the right for 1, a vertical fill with
    // origin 1 starts at the top, and an amount of 2 counts as 1. Pies begin with the centre and
    // run clockwise, from the bottom for origin 0 and from the top for 2. Their angle is stretched
    // with the rectangle: an eighth from the top reaches the corner (100, 40), where a true 45
    // degrees would end at (70, 40).
    const struct {
        Image::FillMethod method;
        int origin;
        float amount;
        V fan;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {{0, 0}, {0, 40}, {25, 40}, {25, 0}}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {{75, 0}, {75, 40}, {100, 40}, {100, 0}}},
        {Image::FillMethod::Horizontal, 0, 2.0f, {{0, 0}, {0, 40}, {100, 40}, {100, 0}}},
        {Image::FillMethod::Vertical, 1, 0.5f, {{0, 20}, {0, 40}, {100, 40}, {100, 20}}},
        {Image::FillMethod::Radial360, 0, 0.5f, {{50, 20}, {50, 0}, {0, 0}, {0, 40}, {50, 40}}},
        {Image::FillMethod::Radial360, 2, 0.125f, {{50, 20}, {50, 40}, {100, 40}}},
        {Image::FillMethod::Radial360, 0, 0.0f, {}},
    };
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        const V fan = image->VisibleFan(r);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // length of the first.
        ASSERT_EQ(fan.size(), c.fan.size()) << c.amount;
        for (std::size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(fan[i].x, c.fan[i].x, 1e-3f) << c.amount << " #" << i;
            EXPECT_NEAR(fan[i].y, c.fan[i].y, 1e-3f) << c.amount << " #" << i;
        }
    }

    auto wide = std::make_shared<engine::Sprite>();
    wide->width = 200;
    wide->height = 100;
    image->sprite = wide;
    image->preserveAspect = true;
    // A picture of 2 to 1 fits the width of 100 and needs a height of only 50. The image's pivot
    // decides where the spare height goes.
    ExpectNear(image->DrawRect({0, 0, 100, 100}), {0, 0, 100, 50});  // pivot at the bottom
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta, (Vector2{200, 100}));
}

TEST_F(UiToolkitTest, LayoutGroupsStackActiveChildrenAndFitTheirContent) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* list = Element("List", &canvas->gameObject(), {{0, 1}, {0, 1}, {0, 0}, {200, 0}, {0, 1}});
    auto* layout = list->gameObject().AddComponent<engine::LayoutGroup>();
    layout->spacing = 4;
    // The order is left, right, top, bottom, as the expected rectangles show: the children start
    // at x = 10 and are 200 - 10 = 190 wide.
    layout->padding = {10, 0, 5, 7};
    layout->controlChildCrossSize = true;
    layout->fitContent = true;
    // The group overrides the child's anchors and position and sets its width, but keeps its
    // height of 30.
    RectTransform* a = Element("a", &list->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {33, 33}, {50, 30}});
    Element("hidden", &list->gameObject(), {{0, 0}, {0, 0}, {}, {10, 10}})->gameObject().SetActive(false);
    RectTransform* b = Element("b", &list->gameObject(), {{0, 0}, {1, 1}, {}, {-160, 0}});
    b->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);

    // From the top at 960, padding 5 and height 30 put a at 925, and spacing 4 and height 40 put b
    // at 881. The list fits itself to 5 + 30 + 4 + 40 + 7 = 86. The inactive child adds neither
    // height nor spacing.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    ExpectNear(a->ScreenRect(), {10, 925, 190, 30});
    ExpectNear(b->ScreenRect(), {10, 881, 190, 40});
    ExpectNear(list->ScreenRect(), {0, 874, 200, 86});
}

TEST_F(UiToolkitTest, AScrollViewDragsWithinItsBoundsGlidesOnAndSwallowsTheClick) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* view = ImageAt("Scroll", &canvas->gameObject(), {0, 0, 200, 300});
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    // Hangs from the top edge of the view and is 900 high in a view of 300, which leaves 600 units
    // to scroll.
    RectTransform* content = Element("Content", &view->gameObject(), {{0, 1}, {1, 1}, {0, 0}, {0, 900}, {0, 1}});
    scroll->content = content;
    scroll->horizontal = false;
    // Lies at the very top of the content, so on the screen it covers y from 250 to 300 and the
    // press at 270 starts on the button.
    auto* item = ImageAt("Item", &content->gameObject(), {0, 850, 200, 50})->gameObject().AddComponent<Button>();
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    EXPECT_EQ(scroll->normalizedPosition().y, 1.0f);  // showing the top

    Pointer(true, {100, 270});
    Pointer(true, {100, 240});  // a drag, pulling the top down: the content stays
    EXPECT_EQ(content->anchoredPosition.y, 0.0f);
    // The drag began at 240, so the pointer at 330 has moved the content by 90, and the position
    // reads 1 - 90 / 600 = 0.85. The pointer has left the view by then and the drag goes on.
    for (float y : {270.0f, 300.0f, 330.0f}) Pointer(true, {100, y});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 90.0f);  // follows the pointer from where the drag began
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.85f, 1e-5f);
    Pointer(false, {100, 330});
    EXPECT_EQ(clicks, 0);  // the press became a drag
    // The frame of the release already moves the content on by more than 10 units beyond the
    // dragged 90.
    EXPECT_GT(content->anchoredPosition.y, 100.0f);  // gliding on
    EXPECT_GT(scroll->velocity.y, 0.0f);

    // Long enough for the glide to reach the end, where the position is held at 600 and the speed
    // is set to zero instead of running past the content.
    world.Seconds(3.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.0f);  // stopped at the bottom end
    EXPECT_EQ(scroll->velocity.y, 0.0f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-5f);
    // Counts from the bottom, with 1 at the top, so the offset is (1 - 0.5) × 600 = 300.
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300.0f);
}

}  // namespace
