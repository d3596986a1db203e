/*
 * Records whether the control is held and writes the matching tint on each LateUpdate, so a
 * changed flag or canvas group shows without being announced.
 */
#include "platform/engine/Selectable.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Selectable::OnPointerDown(const PointerEventData& /*event*/) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(const PointerEventData& /*event*/) { pressed_ = false; }

// A control disabled while held must not come back still pressed.
void Selectable::OnDisable() { pressed_ = false; }

void Selectable::LateUpdate() {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    // Disabled takes precedence over pressed.
    if (!IsInteractable()) {
        targetGraphic->tint = colors.disabledColor;
    } else {
        targetGraphic->tint = pressed_ ? colors.pressedColor : colors.normalColor;
    }
}

}  // namespace engine
