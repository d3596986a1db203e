/*
 * Combines the settings of the canvas groups from an object up to its root, on each query, with
 * one shared walk that skips groups that are disabled or inactive.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace engine {
namespace {

template <typename F> void ForEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (group->isActiveAndEnabled()) f(*group);
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    // Nested fades multiply: two groups at 0.5 give 0.25, and no group at all leaves 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    // One group that says no decides for the branch; an inner group cannot switch interaction back
    // on.
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine
