#pragma once
// The solved figure's sequence of clips. At its first frame it registers every clip with the animation
// component of its object and plays them in array order, each once the one before has stopped; a looping
// clip therefore holds the queue until the figure is hidden.
#include <memory>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class AnimationQueue : public engine::Component {
public:
    struct Clip {
        std::shared_ptr<engine::AnimationClip> clip;  // may be unset; such entries are skipped
        engine::PlayMode mode = engine::PlayMode::StopSameLayer;
    };

    std::vector<Clip> clips;
    engine::Animation* anim = nullptr;

    const std::vector<Clip>& Clips() const { return clips; }

    void Start() override;

private:
    engine::Routine PlayInOrder();
};
