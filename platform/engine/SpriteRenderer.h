#pragma once
// Draws a sprite at its object's transform, tinted by `color`.
#include <array>
#include <memory>

#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color;
    bool flipX = false;  // mirrors the picture about the pivot
    bool flipY = false;

    // World corners of the drawn quad: bottom left, top left, top right, bottom right of the picture
    // (after flipping, so texture coordinates (0,0), (0,1), (1,1), (1,0) map onto them in this order).
    // All at the object's position when there is no sprite.
    std::array<Vector3, 4> WorldCorners() const;
    Rect bounds() const override;
};

}  // namespace engine
