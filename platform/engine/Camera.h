#pragma once
// An orthographic camera looking along +z: its object's position is the centre of the view, the view is
// 2 × orthographicSize world units high and as wide as the screen's aspect makes it. It may turn about z.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the view height in world units
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 1.0f};

    float aspect() const;  // width / height of the screen

    // Screen pixels (origin bottom left); z of a screen point is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport: (0, 0) bottom left to (1, 1) top right.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // The first enabled camera on an active object of the current scene, or null.
    static Camera* main();
};

}  // namespace engine
