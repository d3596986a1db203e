/*
 * Evaluates Bezier curves by shrinking the control points to two: GetPoint interpolates between
 * those, and GetFirstDerivative takes their difference.
 */
#include "geometry/Bezier.h"

#include <utility>
#include <vector>

using engine::Vector3;

namespace {

// Interpolates neighbours at t until two points remain: the ends of the curve's last chord at t.
std::pair<Vector3, Vector3> ReduceToChord(std::span<const Vector3> points, float t) {
    // Needs at least two points, which both callers check; with fewer, level[1] would be out of
    // range.
    std::vector<Vector3> level(points.begin(), points.end());
    while (level.size() > 2) {
        // Going upwards, level[k + 1] still holds its old value when level[k] is overwritten, so
        // one buffer is enough.
        for (std::size_t k = 0; k + 1 < level.size(); ++k) level[k] = Vector3::Lerp(level[k], level[k + 1], t);
        level.pop_back();
    }
    return {level[0], level[1]};
}

}  // namespace

Vector3 Bezier::GetPoint(std::span<const Vector3> points, float t) {
    if (points.size() < 2) return points.empty() ? Vector3{} : points.front();
    const float clamped = engine::math::Clamp01(t);
    const auto [from, to] = ReduceToChord(points, clamped);
    return Vector3::Lerp(from, to, clamped);
}

Vector3 Bezier::GetFirstDerivative(std::span<const Vector3> points, float t) {
    if (points.size() < 2) return {};
    const auto [from, to] = ReduceToChord(points, engine::math::Clamp01(t));
    return to - from;
}
