#pragma once
// A popup saying that an advertisement could not be loaded. It closes itself after the time it was shown
// for (a new Show restarts that time) or when tapped, if the popup has a button.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {
class GameObject;
}

class AdNotLoadedView : public engine::Component {
public:
    AdNotLoadedView();

    engine::GameObject* popup = nullptr;

    void Show(float displayTime);
    void Close();
    // Wires the popup's button to Close.
    void Start() override;

private:
    engine::Connection popupClick_;
};
