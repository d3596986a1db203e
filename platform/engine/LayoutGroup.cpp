/*
 * Walks the active children with a cursor along the axis, writing anchors, size and position into
 * each child's RectTransform, and can then size the group to the cursor's final extent. Each pass
 * starts from the sizes the children have at that moment, so the result for nested groups depends
 * on the order in which they run; LayoutRebuilder therefore passes over the branch twice.
 */
#include "platform/engine/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace engine {

void LayoutGroup::ApplyLayout() {
    const bool vertical = axis == Axis::Vertical;
    const Rect own = RectTransform::FrameOf(gameObject()).rect;
    float cursor = vertical ? padding.top : padding.left;
    bool first = true;
    for (GameObject* child : gameObject().children()) {
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt || !child->activeInHierarchy()) continue;
        if (!first) cursor += spacing;
        first = false;
        // Read before the anchors change below: rect() depends on them, so a child with stretched
        // anchors would otherwise lose its size.
        const Rect current = rt->rect();
        Vector2 size = {current.width, current.height};
        if (controlChildCrossSize && vertical) size.x = own.width - padding.left - padding.right;
        if (controlChildCrossSize && !vertical) size.y = own.height - padding.top - padding.bottom;
        rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
        rt->sizeDelta = size;
        const Vector2 topLeft = vertical ? Vector2{padding.left, -cursor} : Vector2{cursor, -padding.top};
        // Moves from the top-left corner to the pivot: with padding.top 10, height 40 and pivot.y
        // 0.5, the first child's y is -10 - 20 = -30.
        rt->anchoredPosition = {topLeft.x + rt->pivot.x * size.x, topLeft.y - (1.0f - rt->pivot.y) * size.y};
        cursor += vertical ? size.y : size.x;
    }
    RectTransform* self = GetComponent<RectTransform>();
    if (!fitContent || !self) return;
    const float extent = cursor + (vertical ? padding.bottom : padding.right);
    self->SetSizeWithCurrentAnchors(vertical ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, extent);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<LayoutGroup*> groups;
    for (LayoutGroup* g : root.gameObject().GetComponentsInChildren<LayoutGroup>()) {
        if (g->enabled()) groups.push_back(g);
    }
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) (*g)->ApplyLayout();
    for (LayoutGroup* g : groups) g->ApplyLayout();
}

}  // namespace engine
