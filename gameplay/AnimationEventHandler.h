#pragma once
// Receives the timed clip notification "AnimationEvent" on the solved figure and relays it.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class AnimationEventHandler : public engine::Component {
public:
    static constexpr const char* kNotification = "AnimationEvent";

    AnimationEventHandler();

    engine::OwnedEvent<AnimationEventHandler> OnEvent;

    // Raises OnEvent.
    void AnimationEvent();
};
