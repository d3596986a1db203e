/*
 * Start fetches the Animation of its own object; Play does nothing while none is held.
 */
#include "interface/AnimationPlayer.h"

#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"

void AnimationPlayer::Start() { anim = GetComponent<engine::Animation>(); }

void AnimationPlayer::Play() {
    if (anim) anim->Play();
}
