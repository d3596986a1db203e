#pragma once
// Base of the world drawers (sprites, lines, particles): a draw layer and an order within it.
// Drawn below every interface canvas.
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Scene;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // within the layer; higher draws later, on top

    int sortingLayerValue() const;
    // Axis-aligned world rectangle covering what it draws.
    virtual Rect bounds() const = 0;

    // Enabled renderers on active objects, back to front: by layer, then order, then creation.
    static std::vector<Renderer*> InDrawOrder(const Scene& scene);

protected:
    // The smallest rectangle holding every point grown by the margin on each side; empty at the origin
    // when there are no points.
    static Rect Enclosing(std::span<const Vector3> points, float margin);
};

}  // namespace engine
