#pragma once
// A clickable control: a press and release over it raise onClick once, when it is interactable.
#include "platform/engine/Event.h"
#include "platform/engine/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
