#include "platform/engine/LineRenderer.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

bool LineRenderer::CheckIndex(int index, const char* operation) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::Error("LineRenderer.{0}: index {1} is out of bounds (positionCount {2})", operation, index, positionCount());
    return false;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (CheckIndex(index, "SetPosition")) positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return CheckIndex(index, "GetPosition") ? positions_[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const { return math::Lerp(startWidth, endWidth, t) * widthMultiplier; }

Color LineRenderer::ColorAt(float t) const {
    return {math::Lerp(startColor.r, endColor.r, t), math::Lerp(startColor.g, endColor.g, t),
            math::Lerp(startColor.b, endColor.b, t), math::Lerp(startColor.a, endColor.a, t)};
}

Rect LineRenderer::bounds() const {
    std::vector<Vector3> world;
    world.reserve(positions_.size());
    for (int i = 0; i < positionCount(); ++i) world.push_back(WorldPosition(i));
    const float halfWidth = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    return Enclosing(world, halfWidth);
}

}  // namespace engine
