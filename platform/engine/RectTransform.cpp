/*
 * Finds where an element lies by resolving its chain of parents, from the root canvas or the
 * screen down, anew on each call with nothing cached. A frame holds the pivot's place on the
 * screen, the accumulated scale, and a rectangle in the element's own units measured from that
 * pivot. A change to an ancestor therefore shows at the next query, and a deeper hierarchy costs
 * more per call.
 */
#include "platform/engine/RectTransform.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {

Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The origin is the screen's centre: 1920 x 1080 at scale 2 gives a 960 x 540 rectangle starting
// at (-480, -270).
UiFrame ScreenFrame(float scale) {
    const Vector2 screen = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vector2 size = screen / scale;
    return {screen * 0.5f, {scale, scale}, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

// A canvas nested under another is not a root and is placed like any other element.
bool IsRootCanvas(const GameObject& object) {
    return object.GetComponent<Canvas>() && (!object.parent() || !object.parent()->GetComponentInParent<Canvas>());
}

UiFrame Place(const RectTransform& element, const UiFrame& parent) {
    const Vector2 parentMin = {parent.rect.x, parent.rect.y};
    const Vector2 parentSize = {parent.rect.width, parent.rect.height};
    const Vector2 anchorLow = parentMin + Times(element.anchorMin, parentSize);
    const Vector2 anchorSpan = Times(element.anchorMax - element.anchorMin, parentSize);
    // With equal anchors the size is just sizeDelta. With anchors 0 and 1 in a parent 200 wide, a
    // sizeDelta.x of -20 gives 180.
    const Vector2 size = anchorSpan + element.sizeDelta;
    const Vector2 pivotInParent = anchorLow + Times(anchorSpan, element.pivot) + element.anchoredPosition;
    const Vector3& ownScale = element.transform().localScale;
    const Vector2 corner = -Times(element.pivot, size);
    return {parent.origin + Times(parent.scale, pivotInParent), Times(parent.scale, {ownScale.x, ownScale.y}),
            {corner.x, corner.y, size.x, size.y}};
}

}  // namespace

Rect UiFrame::ScreenRect() const {
    const Vector2 a = origin + Times(scale, {rect.x, rect.y});
    const Vector2 b = origin + Times(scale, {rect.x + rect.width, rect.y + rect.height});
    // A negative scale swaps the corners, so min and max decide which is left and bottom.
    const float left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.x, b.x) - left, std::max(a.y, b.y) - bottom};
}

UiFrame RectTransform::FrameOf(const GameObject& object) {
    // Ends the recursion: a root canvas takes the whole screen, whatever its own anchors or the
    // objects above it say.
    if (IsRootCanvas(object)) return ScreenFrame(object.GetComponent<Canvas>()->scaleFactor());
    const UiFrame parent = object.parent() ? FrameOf(*object.parent()) : ScreenFrame(1.0f);
    const RectTransform* element = object.GetComponent<RectTransform>();
    // An object without a RectTransform hands its parent's frame on, so its children are placed as
    // if it were not there.
    return element ? Place(*element, parent) : parent;
}

Rect RectTransform::rect() const { return FrameOf(gameObject()).rect; }

Rect RectTransform::ScreenRect() const { return FrameOf(gameObject()).ScreenRect(); }

// Solves the size formula of Place for sizeDelta: to be 180 wide in a parent of 200 with anchors 0
// and 1, sizeDelta.x becomes -20. The anchors stay, so a stretched element still changes size when
// its parent does.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const GameObject* parent = gameObject().parent();
    const Rect parentRect = parent ? FrameOf(*parent).rect : ScreenFrame(1.0f).rect;
    if (axis == Axis::Horizontal) {
        sizeDelta.x = size - parentRect.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentRect.height * (anchorMax.y - anchorMin.y);
    }
}

}  // namespace engine
