// The interface helpers of Extensions: hit test, rectangle bounds, scroll arithmetic, anchor and pivot presets.
#include <algorithm>
#include <array>

#include "interface/Extensions.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ScrollRect.h"

using engine::GameObject;
using engine::RectTransform;
using engine::UiFrame;
using engine::Vector2;
using engine::Vector3;

namespace {

// Anchors are fractions of the parent's rectangle, (0, 0) at the bottom left and (1, 1) at the top
// right. Equal min and max pin the element to one point; where they differ it stretches along that
// axis, so HorStretchTop, (0, 1) to (1, 1), spans the width at the top edge.
struct AnchorPreset {
    AnchorPresets preset;
    Vector2 min;
    Vector2 max;
};

// BottomStretch is missing on purpose: it keeps the anchors.
constexpr std::array<AnchorPreset, 16> kAnchorPresets = {{
    {AnchorPresets::TopLeft, {0.0f, 1.0f}, {0.0f, 1.0f}},
    {AnchorPresets::TopCenter, {0.5f, 1.0f}, {0.5f, 1.0f}},
    {AnchorPresets::TopRight, {1.0f, 1.0f}, {1.0f, 1.0f}},
    {AnchorPresets::MiddleLeft, {0.0f, 0.5f}, {0.0f, 0.5f}},
    {AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {AnchorPresets::MiddleRight, {1.0f, 0.5f}, {1.0f, 0.5f}},
    {AnchorPresets::BottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f}},
    {AnchorPresets::BottonCenter, {0.5f, 0.0f}, {0.5f, 0.0f}},
    {AnchorPresets::BottomRight, {1.0f, 0.0f}, {1.0f, 0.0f}},
    {AnchorPresets::VertStretchLeft, {0.0f, 0.0f}, {0.0f, 1.0f}},
    {AnchorPresets::VertStretchRight, {1.0f, 0.0f}, {1.0f, 1.0f}},
    {AnchorPresets::VertStretchCenter, {0.5f, 0.0f}, {0.5f, 1.0f}},
    {AnchorPresets::HorStretchTop, {0.0f, 1.0f}, {1.0f, 1.0f}},
    {AnchorPresets::HorStretchMiddle, {0.0f, 0.5f}, {1.0f, 0.5f}},
    {AnchorPresets::HorStretchBottom, {0.0f, 0.0f}, {1.0f, 0.0f}},
    {AnchorPresets::StretchAll, {0.0f, 0.0f}, {1.0f, 1.0f}},
}};

struct PivotPreset {
    PivotPresets preset;
    Vector2 pivot;
};

// Keep the size in step with the rows: too many do not compile, and a missing one leaves an entry
// holding the enum's zero value.
constexpr std::array<PivotPreset, 9> kPivotPresets = {{
    {PivotPresets::TopLeft, {0.0f, 1.0f}},
    {PivotPresets::TopCenter, {0.5f, 1.0f}},
    {PivotPresets::TopRight, {1.0f, 1.0f}},
    {PivotPresets::MiddleLeft, {0.0f, 0.5f}},
    {PivotPresets::MiddleCenter, {0.5f, 0.5f}},
    {PivotPresets::MiddleRight, {1.0f, 0.5f}},
    {PivotPresets::BottomLeft, {0.0f, 0.0f}},
    {PivotPresets::BottomCenter, {0.5f, 0.0f}},
    {PivotPresets::BottomRight, {1.0f, 0.0f}},
}};

// Any axis other than 0 or 1 reads z, so callers check the range first.
float Along(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// A screen point in the frame's local units, measured from its pivot.
Vector2 ToLocal(const UiFrame& frame, Vector2 screen) {
    // Both scale parts must be non-zero. With origin (100, 50) and scale (2, 2), the screen point
    // (300, 150) becomes (100, 50).
    const Vector2 offset = screen - frame.origin;
    return {offset.x / frame.scale.x, offset.y / frame.scale.y};
}

// The element's pivot in its parent's local units, measured from the parent's pivot.
Vector2 LocalPosition(const GameObject& object) {
    const UiFrame own = RectTransform::FrameOf(object);
    // Without a parent there is no frame to convert into, so the origin stays in screen units.
    return object.parent() ? ToLocal(RectTransform::FrameOf(*object.parent()), own.origin) : own.origin;
}

// A scroll view without a separate viewport clips with its own rectangle, so that one is measured
// instead.
const GameObject& ViewOf(const engine::ScrollRect& scrollRect) {
    return scrollRect.viewport ? scrollRect.viewport->gameObject() : scrollRect.gameObject();
}

}  // namespace

engine::PointerEventData Extensions::ScreenPosToPointerData(Vector2 screenPos) {
    engine::PointerEventData pointer;
    pointer.position = screenPos;
    pointer.pressPosition = screenPos;
    return pointer;
}

GameObject* Extensions::UIRaycast(Vector2 screenPosition) {
    const engine::EventSystem* system = engine::EventSystem::current();
    if (!system) return nullptr;
    const std::vector<engine::RaycastResult> hits = system->RaycastAll(ScreenPosToPointerData(screenPosition).position);
    // Takes the first hit in the order RaycastAll returns them; null means either no current event
    // system or nothing under the point.
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// Takes each corner of the source from local to screen units and on into the target's local units,
// then encloses the results. A 100 by 100 rectangle starting at (-50, -50), with origin (300, 200)
// and scale 2, seen from a target at (100, 100) with scale 1, gives centre (200, 100) and size
// (200, 200). A null source gives a default Bounds.
Extensions::Bounds Extensions::TransformBoundsTo(const RectTransform* source, const GameObject& target) {
    if (!source) return {};
    const UiFrame from = RectTransform::FrameOf(source->gameObject());
    const UiFrame to = RectTransform::FrameOf(target);
    const engine::Rect r = from.rect;
    const std::array<Vector2, 4> corners = {
        Vector2{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const auto inTarget = [&](Vector2 corner) {
        return ToLocal(to, from.origin + Vector2{from.scale.x * corner.x, from.scale.y * corner.y});
    };
    Vector2 min = inTarget(corners[0]);
    Vector2 max = min;
    for (const Vector2& corner : corners) {
        const Vector2 local = inTarget(corner);
        // Both extremes are compared for every corner because a negative scale swaps which corner
        // is lowest.
        min = {std::min(min.x, local.x), std::min(min.y, local.y)};
        max = {std::max(max.x, local.x), std::max(max.y, local.y)};
    }
    return {(min + max) * 0.5f, max - min};
}

// Divides a distance in the view's units by the length the content can travel: content 1000 wide
// in a view 400 wide leaves 600, so 150 becomes 0.25. Content smaller than the view makes the
// range negative and flips the sign.
float Extensions::NormalizeScrollDistance(const engine::ScrollRect& scrollRect, int axis, float distance) {
    if (axis < 0 || axis > 2) {
        engine::Log::Error("NormalizeScrollDistance: axis {0} is not 0, 1 or 2", axis);
        return 0.0f;
    }
    const GameObject& view = ViewOf(scrollRect);
    const engine::Rect viewRect = RectTransform::FrameOf(view).rect;
    const Vector3 viewSize = {viewRect.width, viewRect.height, 0.0f};
    const Bounds content = TransformBoundsTo(scrollRect.content, view);
    const float range = Along(content.size, axis) - Along(viewSize, axis);
    // Content exactly as large as the view cannot scroll; returning 0 avoids the division by zero.
    return range == 0.0f ? 0.0f : distance / range;
}

Vector2 Extensions::GetSnapToPositionToBringChildIntoView(const engine::ScrollRect& instance,
                                                          const RectTransform& child) {
    // The scroll view's own layouts decide where the child sits.
    RectTransform* own = instance.GetComponent<RectTransform>();
    // The rebuild must precede the position reads below, or they would see the old layout. The
    // content is rebuilt only when the scroll view has no RectTransform of its own.
    if (RectTransform* root = own ? own : instance.content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    const Vector2 viewport = instance.viewport ? LocalPosition(instance.viewport->gameObject()) : Vector2{};
    // A viewport at (0, -20) and a child at (0, -300) give (0, 320). The child's position counts
    // from its direct parent only, so offsets of containers in between are not included.
    return -(viewport + LocalPosition(child.gameObject()));
}

// The offset is applied whatever the preset; one without a table row changes the position and
// leaves both anchors alone.
void Extensions::SetAnchor(RectTransform& source, AnchorPresets allign, int offsetX, int offsetY) {
    source.anchoredPosition = {static_cast<float>(offsetX), static_cast<float>(offsetY)};
    const auto found = std::find_if(kAnchorPresets.begin(), kAnchorPresets.end(),
                                    [allign](const AnchorPreset& entry) { return entry.preset == allign; });
    if (found == kAnchorPresets.end()) return;
    source.anchorMin = found->min;
    source.anchorMax = found->max;
}

void Extensions::SetPivot(RectTransform& source, PivotPresets preset) {
    const auto found = std::find_if(kPivotPresets.begin(), kPivotPresets.end(),
                                    [preset](const PivotPreset& entry) { return entry.preset == preset; });
    // Only the pivot is written, with no compensation of the position; a preset without a row
    // changes nothing.
    if (found != kPivotPresets.end()) source.pivot = found->pivot;
}
