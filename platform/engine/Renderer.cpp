/*
 * Turns a scene's enabled renderers into a back-to-front list and gives subclasses a bounding-box
 * helper for their bounds.
 */
#include "platform/engine/Renderer.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/engine/SortingLayer.h"

namespace engine {

int Renderer::sortingLayerValue() const { return SortingLayer::ValueOf(sortingLayerName); }

Rect Renderer::Enclosing(std::span<const Vector3> points, float margin) {
    if (points.empty()) return {};
    // Starting from the first point rather than from zero keeps the origin out of the box. Points
    // (1, 2) and (4, 6) with margin 0.5 give {0.5, 1.5, 4, 5}.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vector3& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin};
}

std::vector<Renderer*> Renderer::InDrawOrder(const Scene& scene) {
    struct Keyed {
        int layer;
        int order;
        Renderer* renderer;
    };
    std::vector<Keyed> keyed;
    for (Renderer* r : scene.FindObjectsOfType<Renderer>()) {
        if (r->enabled()) keyed.push_back({r->sortingLayerValue(), r->sortingOrder, r});
    }
    // Layer and order were read once into the keys; a stable sort leaves equal pairs in the
    // sequence the scene returned them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<Renderer*> ordered;
    ordered.reserve(keyed.size());
    for (const Keyed& k : keyed) ordered.push_back(k.renderer);
    return ordered;
}

}  // namespace engine
