/*
 * Turns a tap on the engine button into OnClick, now or later, and plays an animation along with
 * it. Enabling attaches HandleClick and disabling removes it; with a delay, HandleClick blocks
 * further taps and schedules DelayedClick by name, which raises OnClick and lets taps in again.
 */
#include "interface/UIButton.h"

#include "interface/UI.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"

namespace {
constexpr const char* kDelayedClick = "DelayedClick";
}

void UIButton::Awake() { DefineMessage(kDelayedClick, [this] { DelayedClick(); }); }

void UIButton::OnEnable() {
    // The image list is built once; later enablings keep it, so images added afterwards do not
    // follow the alpha.
    if (!init_) {
        images = gameObject().GetComponentsInChildren<engine::Image>();
        init_ = true;
    }
    button = GetComponent<engine::Button>();
    outline = GetComponent<engine::Image>();
    if (button) button->onClick.AddListener([this] { HandleClick(); });
}

void UIButton::OnDisable() {
    // Without this each enabling would add another HandleClick, and one tap would count several
    // times.
    if (button) button->onClick.RemoveAllListeners();
}

void UIButton::HandleClick() {
    if (UI* ui = gameObject().GetComponentInParent<UI>()) ui->ButtonClicked();
    if (delay > 0.0f) {
        if (outline) outline->raycastTarget = false;
        CancelInvoke(kDelayedClick);
        Invoke(kDelayedClick, delay);
    } else {
        OnClick.Invoke();
    }
    PlayAnimation(clickAnimation);
}

void UIButton::DelayedClick() {
    OnClick.Invoke();
    if (outline) outline->raycastTarget = true;
}

void UIButton::PlayAnimation(std::shared_ptr<engine::AnimationClip> clip) {
    if (!clip) return;
    if (!anim) anim = GetComponent<engine::Animation>();
    if (!anim) {
        anim = gameObject().AddComponent<engine::Animation>();
        anim->playAutomatically = false;  // only clicks play it, not every reopening of the screen
    }
    anim->clip = clip;
    // The clip is registered under its own name because Play is given that name.
    anim->AddClip(clip, clip->name);
    anim->Play(clip->name);
}

void UIButton::SetInteractable(bool value) {
    if (button) button->interactable = value;
    ApplySettings(value ? active : inactive);
    interactable_ = value;
}

void UIButton::ApplySettings(Settings settings) {
    for (engine::Image* image : images) image->color.a = settings.a;
}
