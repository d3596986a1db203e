/*
 * Computes the world quad of a sprite from its size, pivot and flips, and the bounds around it.
 */
#include "platform/engine/SpriteRenderer.h"

#include "platform/engine/Transform.h"

namespace engine {

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    if (!sprite) {
        const Vector3 p = transform().position();
        return {p, p, p, p};
    }
    const Vector2 size = sprite->worldSize();
    const Vector2 pivot = sprite->pivot;
    // With a size of 2 by 1 and a pivot of (0.5, 0.5), the sides are -1 and 1, bottom and top -0.5
    // and 0.5.
    float left = -pivot.x * size.x, right = left + size.x;
    float bottom = -pivot.y * size.y, top = bottom + size.y;
    if (flipX) left = -left, right = -right;
    if (flipY) bottom = -bottom, top = -top;
    const Transform& t = transform();
    return {t.TransformPoint({left, bottom}), t.TransformPoint({left, top}), t.TransformPoint({right, top}),
            t.TransformPoint({right, bottom})};
}

Rect SpriteRenderer::bounds() const { return Enclosing(WorldCorners(), 0.0f); }

}  // namespace engine
