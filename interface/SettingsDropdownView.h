#pragma once
// The drop-down on the game screen with the haptics, music and sound switches. Each switch's icon (the
// image on the switch's first child) is opaque while its setting is on and half transparent while off.
// The scene wires openButton to Open(true) and closePanel to Open(false).
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class SoundManager;

class SettingsDropdownView : public engine::Component {
public:
    engine::Button* closePanel = nullptr;  // shown only while unfolded
    engine::Button* openButton = nullptr;  // shown only while folded
    engine::GameObject* content = nullptr;  // the switches; shown only while unfolded
    engine::Button* haptic = nullptr;
    engine::Button* music = nullptr;
    engine::Button* sound = nullptr;
    SoundManager* soundManager = nullptr;

    // Wires the three switches and shows their states.
    void Init(SoundManager* manager);
    // Shows or hides the drop-down's own object.
    void Show(bool show);
    void Open(bool open);
    void UpdateButtons();
    // Keeps the image's colour and gives it the alpha.
    static void SetTransparency(engine::Image* image, float a);

private:
    void OnSwitch(engine::Button* button, std::function<void()> toggle);

    std::vector<engine::Connection> switches_;
};
