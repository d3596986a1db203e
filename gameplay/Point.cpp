/*
 * Shows, hides and colours a marker's pair of sprites and reports its world position.
 */
#include "gameplay/Point.h"

#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace {

constexpr const char* kLevelLayer = "Level";
constexpr int kMarkerOrder = 99;
// One below the marker, so only the border of the larger rim stays visible.
constexpr int kRimOrder = 98;

void Paint(engine::SpriteRenderer* drawer, engine::Color color, int order) {
    // Draw-area vertices are built without drawers, so null is normal here.
    if (!drawer) return;
    drawer->color = color;
    drawer->sortingLayerName = kLevelLayer;
    drawer->sortingOrder = order;
}

}  // namespace

void Point::SetIsVisible(bool visible) {
    if (rend) rend->SetEnabled(visible);
    if (rendSecong) rendSecong->SetEnabled(visible);
    isVisible_ = visible;
}

void Point::SetColor(engine::Color /*color*/) {
    Paint(rend, engine::Color::White(), kMarkerOrder);
    Paint(rendSecong, engine::Color::Black(), kRimOrder);
}

engine::Vector2 Point::WorldPosition() const { return transform().position(); }
