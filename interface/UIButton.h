#pragma once
// The game's button, on the same object as an engine Button and its Image. It has the screen manager
// above it (UI) raise OnButtonClick at every click, raises its own OnClick at once or after `delay` seconds (taking no taps meanwhile),
// plays a click animation, and shows its interactable state through the alpha of its images.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {
class Animation;
class AnimationClip;
class Button;
class Image;
}  // namespace engine

class UIButton : public engine::Component {
public:
    struct Settings {
        float a = 1.0f;  // the alpha of every image of the button
    };

    engine::Button* button = nullptr;   // looked up at every enabling
    engine::Image* outline = nullptr;   // the tap target; looked up at every enabling
    float delay = 0.0f;                 // seconds between the tap and OnClick; 0: at once
    std::shared_ptr<engine::AnimationClip> clickAnimation;
    Settings active;
    Settings inactive;
    std::vector<engine::Image*> images;  // the object's images and its active descendants', at first enabling
    engine::OwnedEvent<UIButton> OnClick;  // what the game listens to, never the engine button's event
    engine::Animation* anim = nullptr;   // added at the first click when the object has none

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    void ApplySettings(Settings settings);
    void DelayedClick();
    void PlayAnimation(std::shared_ptr<engine::AnimationClip> clip);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleClick();

    bool interactable_ = true;
    bool init_ = false;
};
