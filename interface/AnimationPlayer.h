#pragma once
// Plays its object's default animation when asked (wired to scene events).
#include "platform/engine/Component.h"

namespace engine {
class Animation;
}

class AnimationPlayer : public engine::Component {
public:
    engine::Animation* anim = nullptr;  // the animation of its own object, taken at the first frame

    void Play();
    void Start() override;
};
