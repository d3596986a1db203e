#pragma once
// An on/off switch: a click flips isOn; `graphic` (the check mark) shows only while on.
#include "platform/engine/Event.h"
#include "platform/engine/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    Graphic* graphic = nullptr;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // raises onValueChanged when the value changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& event) override;
    void OnEnable() override;

private:
    void ShowGraphic() const;
    bool isOn_ = true;
};

}  // namespace engine
