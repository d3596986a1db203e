/*
 * Scrolls a content rectangle under a view by dragging, gliding or a normalized position. Edges
 * are compared in screen pixels, while the content moves in its parent's units, so offsets pass
 * through ContentScale. Drag events place the content, and LateUpdate measures its speed during
 * the drag and spends that speed as a glide afterwards. Both paths end with ClampOffset, which
 * keeps the content's edges from coming inside the view.
 */
#include "platform/engine/ScrollRect.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

float Along(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

constexpr float kRestingSpeed = 1.0f;  // content units per second below which gliding stops

}  // namespace

Rect ScrollRect::ViewRect() const {
    return viewport ? viewport->ScreenRect() : RectTransform::ScreenRectOf(gameObject());
}

// Content smaller than the view is treated as view-sized, extended away from its pivot, so it
// rests on the pivot's side. With a view 100 wide and content from 0 to 40, pivot 0 gives 0 to 100
// and pivot 1 gives -60 to 40. Needs a non-null content.
ScrollRect::Bounds ScrollRect::ContentBounds(Rect view) const {
    const Rect r = content->ScreenRect();
    Bounds b{{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    const Vector2 viewSize = {view.width, view.height};
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Along(viewSize, axis) - (Along(b.max, axis) - Along(b.min, axis));
        if (excess <= 0.0f) continue;
        const float centre = (Along(b.min, axis) + Along(b.max, axis)) * 0.5f -
                             excess * (Along(content->pivot, axis) - 0.5f);
        Along(b.min, axis) = centre - Along(viewSize, axis) * 0.5f;
        Along(b.max, axis) = centre + Along(viewSize, axis) * 0.5f;
    }
    return b;
}

// The anchored position counts in the parent's units, so the parent's scale applies, not the
// content's own.
Vector2 ScrollRect::ContentScale() const {
    const GameObject* parent = content->gameObject().parent();
    return parent ? RectTransform::FrameOf(*parent).scale : Vector2{1.0f, 1.0f};
}

void ScrollRect::MoveContent(Vector2 screenOffset) {
    const Vector2 scale = ContentScale();
    for (int axis = 0; axis < 2; ++axis) {
        if (Along(scale, axis) != 0.0f) {
            Along(content->anchoredPosition, axis) += Along(screenOffset, axis) / Along(scale, axis);
        }
    }
}

// Screen offset that brings the content back to the view's edge, zero where it already covers the
// view. For a view from 0 to 100, content from 10 to 250 gives -10. ContentBounds makes the
// content at least view-sized, so correcting one edge does not expose the other.
Vector2 ScrollRect::ClampOffset() const {
    const Rect view = ViewRect();
    const Bounds b = ContentBounds(view);
    const Vector2 viewMin = {view.x, view.y};
    const Vector2 viewMax = {view.x + view.width, view.y + view.height};
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        if (Along(b.min, axis) > Along(viewMin, axis)) {
            Along(offset, axis) = Along(viewMin, axis) - Along(b.min, axis);
        } else if (Along(b.max, axis) < Along(viewMax, axis)) {
            Along(offset, axis) = Along(viewMax, axis) - Along(b.max, axis);
        }
    }
    return offset;
}

ScrollRect::Travel ScrollRect::ContentTravel() const {
    const Rect view = ViewRect();
    const Bounds b = ContentBounds(view);
    return {{view.x, view.y}, b.min, b.max - b.min - Vector2{view.width, view.height}};
}

// 0 when the minimum edges meet, 1 when the maximum edges do. A view from 0 to 100 over content
// from -50 to 250 has span 200 and gives 50 / 200 = 0.25.
Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    const Travel travel = ContentTravel();
    Vector2 position;
    for (int axis = 0; axis < 2; ++axis) {
        const float span = Along(travel.span, axis);
        const float from = Along(travel.viewMin, axis) - Along(travel.contentMin, axis);
        // Without room to scroll the division is meaningless, so the result is just one end or the
        // other.
        Along(position, axis) = std::fabs(span) < 1e-3f ? (from > 0.0f ? 1.0f : 0.0f) : from / span;
    }
    return position;
}

// Inverse of normalizedPosition: 0.25 of a span of 200 puts the content's minimum edge 50 pixels
// before the view's. The position is not clamped here.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!content) return;
    const Travel travel = ContentTravel();
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float wantedMin = Along(travel.viewMin, axis) - Along(position, axis) * Along(travel.span, axis);
        Along(offset, axis) = wantedMin - Along(travel.contentMin, axis);
    }
    MoveContent(offset);
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    if (!content) return;
    dragging_ = true;
    velocity = {};
    dragStartPointer_ = event.position;
    // Resetting the previous position too keeps movement from before the drag out of the first
    // speed measurement.
    dragStartContent_ = previousContent_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!dragging_ || !content) return;
    const Vector2 scale = ContentScale();
    const Vector2 moved = event.position - dragStartPointer_;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis) || Along(scale, axis) == 0.0f) continue;
        // Placed from the drag's start rather than by frame deltas, so a pointer that went 30
        // pixels past the limit must come back 30 before the content follows.
        Along(content->anchoredPosition, axis) =
            Along(dragStartContent_, axis) + Along(moved, axis) / Along(scale, axis);
    }
    MoveContent(ClampOffset());
}

void ScrollRect::OnEndDrag(const PointerEventData& /*event*/) {
    dragging_ = false;
    // With inertia, the speed last measured in LateUpdate stays and starts the glide.
    if (!inertia) velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    if (dragging_ && dt > 0.0f) {
        velocity = (content->anchoredPosition - previousContent_) / dt;
    } else if (!dragging_ && velocity != Vector2{}) {
        // Raising the rate to the elapsed time makes the slowdown independent of frame rate: a
        // rate of 0.25 halves the speed over 0.5 s, in one frame or several.
        velocity *= std::pow(decelerationRate, dt);
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Along(velocity, axis);
            // Decay only approaches zero, so a slow axis is stopped outright.
            if (!Scrolls(axis) || std::fabs(v) < kRestingSpeed) v = 0.0f;
        }
        content->anchoredPosition += velocity * dt;
        const Vector2 offset = ClampOffset();
        // A correction means the glide reached an edge; that axis stops while the other may go on.
        if (offset.x != 0.0f) velocity.x = 0.0f;
        if (offset.y != 0.0f) velocity.y = 0.0f;
        MoveContent(offset);
    }
    previousContent_ = content->anchoredPosition;
}

}  // namespace engine
