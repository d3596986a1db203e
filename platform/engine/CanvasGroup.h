#pragma once
// Fades and gates a whole branch of the interface: its alpha multiplies into every graphic below it,
// and any group on the way up can switch off interaction or hit testing for the branch.
#include "platform/engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;  // false: the branch's graphics are not hit by pointer tests

    // Over the enabled groups on the object and its ancestors.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
