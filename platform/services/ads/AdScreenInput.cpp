/*
 * Turns the held state of the pointer into presses, releases and clicks on an ad's two buttons.
 * Begin must run when an ad appears; Route then compares the pointer with what the previous call
 * saw and remembers which button the press began on.
 */
#include "platform/services/ads/AdScreenInput.h"

#include <array>

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/services/ads/AdViews.h"

namespace engine {

void AdScreenInput::Begin() {
    pointerHeld_ = Input::GetMouseButton(0);
    pressedButton_ = -1;
}

void AdScreenInput::Route(AdScreenView& view) {
    const bool held = Input::GetMouseButton(0);
    const Vector3 p3 = Input::mousePosition();
    const Vector2 position{p3.x, p3.y};
    Input::BeginFrame(false, position);
    Input::BeginFrame(false, position);
    std::array<Button*, 2> buttons = {view.closeButton, view.clickArea};
    auto under = [&]() -> int {
        // The close button comes first and would win an overlap. A hidden button cannot be hit.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const GameObject& object = buttons[i]->gameObject();
            if (object.activeInHierarchy() && RectTransform::ScreenRectOf(object).Contains(position)) return int(i);
        }
        return -1;
    };
    const PointerEventData event{position, position, {}};
    const bool pressed = held && !pointerHeld_;
    const bool released = !held && pointerHeld_;
    pointerHeld_ = held;
    if (pressed) {
        pressedButton_ = under();
        if (pressedButton_ >= 0) buttons[pressedButton_]->OnPointerDown(event);
    }
    if (released && pressedButton_ >= 0) {
        Button* button = buttons[pressedButton_];
        // Pressing one button and letting go over the other gives an up but no click.
        const bool over = under() == pressedButton_;
        // Cleared before the click, which may close the ad and destroy this object with it; no
        // member may be touched after that.
        pressedButton_ = -1;
        button->OnPointerUp(event);
        if (over) button->OnPointerClick(event);  // may close the ad
    }
}

}  // namespace engine
