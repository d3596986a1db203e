/*
 * Holds the on/off state and mirrors it in the alpha of the graphic's tint.
 */
#include "platform/engine/Toggle.h"

#include "platform/engine/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // The state and the graphic change before listeners run, so a listener that reads isOn sees
    // the new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (graphic) graphic->tint.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
