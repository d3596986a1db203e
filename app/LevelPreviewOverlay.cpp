/*
 * Draws the preview of the level in play as thin lines on the "Effects" layer. After each frame's
 * updates the overlay looks for its named child under the current level and builds it when it is
 * absent, so a new level gets its own preview and an existing one is not built twice.
 */
#include "app/LevelPreviewOverlay.h"

#include <cmath>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Scene.h"

namespace {

constexpr const char* kPreviewName = "LevelPreview";
constexpr const char* kPreviewLayer = "Effects";
constexpr int kCircleSegments = 40;
constexpr float kPreviewLineWidth = 0.03f;

void AddLine(engine::GameObject& parent, const std::vector<engine::Vector3>& positions, engine::Color color) {
    engine::GameObject* object = parent.scene().CreateObject("LevelPreviewLine", &parent);
    auto* line = object->AddComponent<engine::LineRenderer>();
    line->SetPositions(positions);
    line->startWidth = line->endWidth = kPreviewLineWidth;
    line->startColor = line->endColor = color;
    line->sortingLayerName = kPreviewLayer;
}

std::vector<engine::Vector3> CirclePositions(const LevelPreview::Circle& circle) {
    std::vector<engine::Vector3> ring;
    // Runs to 40 inclusive: the 41st position, at the full angle of 2π, falls on the first again
    // and closes the ring.
    for (int i = 0; i <= kCircleSegments; ++i) {
        const float angle = 2.0f * engine::math::kPi * static_cast<float>(i) / kCircleSegments;
        ring.emplace_back(circle.centre.x + circle.radius * std::cos(angle),
                          circle.centre.y + circle.radius * std::sin(angle));
    }
    return ring;
}

}  // namespace

void LevelPreviewOverlay::LateUpdate() {
    Level* level = game ? game->CurrentLevel() : nullptr;
    // The child's name is the only record that a preview exists, so Build must create its root
    // under this same name.
    if (level && !level->transform().Find(kPreviewName)) Build(*level);
}

void LevelPreviewOverlay::Build(Level& level) {
    level.Setup();
    const LevelPreview preview = level.Preview();
    engine::GameObject* root = level.gameObject().scene().CreateObject(kPreviewName, &level.gameObject());
    for (const auto& segment : preview.lines) AddLine(*root, {segment.from, segment.to}, segment.color);
    for (const auto& circle : preview.spheres) AddLine(*root, CirclePositions(circle), circle.color);
}
