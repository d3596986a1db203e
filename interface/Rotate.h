#pragma once
// Spins its object steadily about the vertical axis, 100 degrees a second of game time.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Rotate : public engine::Component {
public:
    engine::Vector3 angle;  // the current orientation, Euler angles in degrees

    void Start() override;
    void Update() override;
};
