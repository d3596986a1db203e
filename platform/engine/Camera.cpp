/*
 * Converts points between screen pixels, viewport fractions and world units for an orthographic
 * view. Both screen conversions go through the viewport ones, so the camera's position, turn and
 * size are applied in one place per direction. Depth passes through as a distance from the camera
 * along z, unscaled.
 */
#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {

}  // namespace

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Half the view's extent in world units: size 5 on a 540×960 screen gives (2.8125, 5), so
    // viewport (1, 0.5) becomes the offset (2.8125, 0) before turning.
    const Vector2 half = {orthographicSize * aspect(), orthographicSize};
    const Vector2 offset = {(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y};
    const Vector3 eye = transform().position();
    const Vector2 turned = RotateZ(offset, transform().worldRotationZ());
    return {eye.x + turned.x, eye.y + turned.y, eye.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    // Undoes ViewportToWorldPoint in reverse order: the eye is subtracted first, then the turn is
    // taken back, so the division by the half extents works along the camera's own axes.
    const Vector2 offset = RotateZ(Vector2{world.x - eye.x, world.y - eye.y}, -transform().worldRotationZ());
    const Vector2 half = {orthographicSize * aspect(), orthographicSize};
    return {(offset.x / half.x + 1.0f) * 0.5f, (offset.y / half.y + 1.0f) * 0.5f, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Camera* Camera::main() {
    const Scene* scene = Scene::Current();
    return scene ? scene->FindActiveAndEnabled<Camera>() : nullptr;
}

}  // namespace engine
