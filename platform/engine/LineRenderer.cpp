/*
 * Stores a line's points and keeps a short history of where they changed, so a drawer can redo
 * only the tail of its mesh. Each setter skips values that change nothing and otherwise reports
 * the lowest touched index to Changed, which FirstChangedSince later reads back. Only positions
 * count: writing the width, colour or useWorldSpace fields leaves the revision as it was.
 */
#include "platform/engine/LineRenderer.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Serial.h"
#include "platform/engine/Transform.h"

namespace engine {

LineRenderer::LineRenderer() : serial_(NextSerial<LineRenderer>()) {}

void LineRenderer::Changed(int firstIndex) {
    ++revision_;
    // The slots form a ring, so each new revision overwrites the one 16 before it.
    changedFrom_[revision_ % kRememberedChanges] = firstIndex;
}

int LineRenderer::FirstChangedSince(uint64_t revision) const {
    if (revision >= revision_) return positionCount();
    // Exactly 16 revisions back is still answerable, as all 16 slots are then newer than the asked
    // one.
    if (revision_ - revision > kRememberedChanges) return 0;
    int first = positionCount();
    // From revision 17 to 20 this reads slots 2, 3 and 4. Starting at the current count caps
    // indices recorded before the line shrank.
    for (uint64_t r = revision + 1; r <= revision_; ++r) first = std::min(first, changedFrom_[r % kRememberedChanges]);
    return first;
}

void LineRenderer::SetPositionCount(int count) {
    const int old = positionCount();
    count = std::max(count, 0);
    if (count == old) return;
    positions_.resize(static_cast<std::size_t>(count));
    // Growing from 3 to 5 and shrinking from 5 to 3 both record 3: the points before it are
    // untouched.
    Changed(std::min(old, count));
}

bool LineRenderer::CheckIndex(int index, const char* operation) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::Error("LineRenderer.{0}: index {1} is out of bounds (positionCount {2})", operation, index, positionCount());
    return false;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (!CheckIndex(index, "SetPosition")) return;
    Vector3& kept = positions_[static_cast<std::size_t>(index)];
    if (kept.x == position.x && kept.y == position.y && kept.z == position.z) return;
    kept = position;
    Changed(index);
}

Vector3 LineRenderer::GetPosition(int index) const {
    return CheckIndex(index, "GetPosition") ? positions_[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    // Only what differs counts as changed, so setting the same positions again keeps a drawer's mesh.
    const std::size_t common = std::min(positions.size(), positions_.size());
    std::size_t first = 0;
    while (first < common && positions[first].x == positions_[first].x && positions[first].y == positions_[first].y &&
           positions[first].z == positions_[first].z) {
        ++first;
    }
    // A full match of the common part is no change only at equal length; one point appended to
    // three equal ones records 3.
    if (first == common && positions.size() == positions_.size()) return;
    positions_.assign(positions.begin(), positions.end());
    Changed(static_cast<int>(first));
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
    // The wider end is used for the whole line: widths 0.1 and 0.3 with multiplier 1 give a margin
    // of 0.15.
    const float halfWidth = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    return Enclosing(world, halfWidth);
}

}  // namespace engine
