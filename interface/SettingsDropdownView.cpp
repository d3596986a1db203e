/*
 * Flips the haptics, music and sound settings from the drop-down's switches and mirrors each state
 * in its icon's alpha. Init does the wiring, so taps have no effect before it. A tap changes the
 * setting first and then repaints the icons from the settings themselves, so no copy of a state is
 * kept here.
 */
#include "interface/SettingsDropdownView.h"

#include "interface/SoundManager.h"
#include "interface/ViewHelpers.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/services/system/Haptics.h"

namespace {

constexpr float kOnAlpha = 1.0f;
constexpr float kOffAlpha = 0.5f;

engine::Image* IconOf(const engine::Button* button) {
    // The child count is tested before the first child is taken; a null result leaves
    // SetTransparency nothing to do.
    if (!button || button->transform().childCount() == 0) return nullptr;
    return button->transform().GetChild(0).gameObject().GetComponent<engine::Image>();
}

}  // namespace

void SettingsDropdownView::Init(SoundManager* manager) {
    soundManager = manager;
    // A switch wired twice would flip its setting twice per tap and end unchanged, so the
    // connections of an earlier Init go first.
    switches_.clear();
    OnSwitch(haptic, [] { engine::Haptics::SetEnabled(!engine::Haptics::Enabled()); });
    OnSwitch(music, [this] {
        if (soundManager) soundManager->ToggleMusic();
    });
    OnSwitch(sound, [this] {
        if (soundManager) soundManager->ToggleSound();
    });
    UpdateButtons();
}

void SettingsDropdownView::OnSwitch(engine::Button* button, std::function<void()> toggle) {
    if (!button) return;
    switches_.push_back(Views::OnClickOf(&button->gameObject(), [this, toggle = std::move(toggle)] {
        toggle();
        UpdateButtons();
    }));
}

void SettingsDropdownView::UpdateButtons() {
    const auto alpha = [](bool on) { return on ? kOnAlpha : kOffAlpha; };
    SetTransparency(IconOf(haptic), alpha(engine::Haptics::Enabled()));
    // Without a sound manager, music and sound both show as off, at alpha 0.5.
    SetTransparency(IconOf(music), alpha(soundManager && soundManager->music));
    SetTransparency(IconOf(sound), alpha(soundManager && soundManager->sound));
}

void SettingsDropdownView::SetTransparency(engine::Image* image, float a) {
    if (image) image->color.a = a;
}

void SettingsDropdownView::Show(bool show) { Views::SetShown(this, show); }

void SettingsDropdownView::Open(bool open) {
    Views::SetShown(openButton, !open);
    Views::SetShown(content, open);
    Views::SetShown(closePanel, open);
}
