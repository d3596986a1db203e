#pragma once
// The layout rectangle of an interface element, placed inside its parent's rectangle by anchors.
// Units are canvas units (screen pixels divided by the canvas scale); the element's transform
// localScale.x/y scales it and its children about its pivot; rotation is not applied.
//
// The root canvas's rectangle is the whole screen. An object without a RectTransform covers its
// parent's rectangle.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// Where an element lies on the screen: screen = origin + scale × local, local measured from the pivot.
struct UiFrame {
    Vector2 origin;      // screen position of the pivot
    Vector2 scale;       // screen pixels per local unit
    Rect rect;           // the element's rectangle in local units
    Rect ScreenRect() const;
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // Fractions of the parent's rectangle, x from the left and y from the bottom.
    Vector2 anchorMin = {0.5f, 0.5f};
    Vector2 anchorMax = {0.5f, 0.5f};
    Vector2 pivot = {0.5f, 0.5f};  // fractions of the element's own rectangle
    Vector2 anchoredPosition;      // pivot relative to the anchors' reference point
    Vector2 sizeDelta = {100.0f, 100.0f};  // size minus the anchors' span

    Rect rect() const;        // local units, relative to the pivot
    Rect ScreenRect() const;  // screen pixels
    // Sets the size along one axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    static UiFrame FrameOf(const GameObject& object);
    static Rect ScreenRectOf(const GameObject& object) { return FrameOf(object).ScreenRect(); }
};

}  // namespace engine
