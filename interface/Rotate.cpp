/*
 * Advances a stored yaw each frame and writes the angles back whole, so rotations set elsewhere
 * are overwritten.
 */
#include "interface/Rotate.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {
constexpr float kDegreesPerSecond = 100.0f;
}

void Rotate::Start() { angle = transform().localEulerAngles; }

void Rotate::Update() {
    angle.y += kDegreesPerSecond * engine::Time::DeltaTime();
    transform().localEulerAngles = angle;
}
