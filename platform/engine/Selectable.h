#pragma once
// Base of the pressable interface controls: an interactable flag (also switched off by canvas groups) and
// a colour tint of the target graphic for the normal, pressed and disabled states.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PointerHandler.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = {1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public ClickHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool IsInteractable() const;  // interactable, and every canvas group above allows it
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void LateUpdate() override;  // shows the state on targetGraphic
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
