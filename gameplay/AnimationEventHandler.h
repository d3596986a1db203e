#pragma once
// Receives the timed clip notification "AnimationEvent" on the solved figure and relays it.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class AnimationEventHandler : public engine::Component {
public:
    static constexpr const char* kNotification = "AnimationEvent";

    AnimationEventHandler();

    std::unique_ptr<engine::Event<>> OnEvent;

    // Invokes OnEvent when it is set.
    void AnimationEvent();
};
