#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when unset) on the enabled
// axes, kept so the content covers the view; released, it glides on with `velocity` slowing by
// `decelerationRate` per second. Content smaller than the view does not move.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PointerHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public DragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity;  // content units per second

    // 0 shows the left / bottom end of the content, 1 the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
    };
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    Rect ViewRect() const;
    Bounds ContentBounds(Rect view) const;  // grown to the view's size about the content's pivot
    // The view's and the content's lower edges, and how far the content reaches past the view.
    struct Travel {
        Vector2 viewMin;
        Vector2 contentMin;
        Vector2 span;
    };
    Travel ContentTravel() const;
    Vector2 ContentScale() const;           // screen pixels per content unit
    void MoveContent(Vector2 screenOffset);
    Vector2 ClampOffset() const;            // screen offset that brings the content back into range

    bool dragging_ = false;
    Vector2 dragStartPointer_;
    Vector2 dragStartContent_;
    Vector2 previousContent_;
};

}  // namespace engine
