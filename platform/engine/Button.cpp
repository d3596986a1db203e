/*
 * Turns a pointer click into onClick while the button is enabled and interactable.
 */
#include "platform/engine/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
