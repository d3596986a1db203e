/*
 * Binds the kNotification message to AnimationEvent, which passes it on through OnEvent.
 */
#include "gameplay/AnimationEventHandler.h"

AnimationEventHandler::AnimationEventHandler() { DefineMessage(kNotification, [this] { AnimationEvent(); }); }

void AnimationEventHandler::AnimationEvent() {
    OnEvent.Invoke();
}
