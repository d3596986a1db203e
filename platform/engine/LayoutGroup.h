#pragma once
// Places the active children of its object one after another, from the top left: downwards (vertical)
// or rightwards (horizontal), `spacing` apart inside `padding`. Children keep their own sizes, except
// across the axis when controlChildCrossSize stretches them to the inner width (height). With
// fitContent the group's own size along the axis becomes that of its children.
// Layout is applied every frame in LateUpdate, or at once by LayoutRebuilder.
#include "platform/engine/Component.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    enum class Axis { Vertical, Horizontal };

    Axis axis = Axis::Vertical;
    float spacing = 0.0f;
    RectOffset padding;
    bool controlChildCrossSize = false;
    bool fitContent = false;

    void ApplyLayout();
    void LateUpdate() override { ApplyLayout(); }
};

class LayoutRebuilder {
public:
    // Lays out every enabled group in the branch: inner groups first, so fitted sizes are known, then
    // outer groups first, so every placement settles.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
