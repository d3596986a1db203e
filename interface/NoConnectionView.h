/*
 * Declares a component that shows or hides a separately assigned popup object.
 */
#pragma once
// The no-connection popup.
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

class NoConnectionView : public engine::Component {
public:
    engine::GameObject* popup = nullptr;

    void Show(bool show);
};
