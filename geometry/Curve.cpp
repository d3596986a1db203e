/*
 * Edits and measures an ordered point array as a polyline: resizing, rotating, reversing, closing
 * and walking it by length. The operations change the stored points in place, so each one works on
 * the result of the one before. Two notions of equality are used, exact for being a loop and
 * approximate for closing one.
 */
#include "geometry/Curve.h"

#include <algorithm>
#include <limits>

using engine::Vector3;

namespace {

// The engine's float epsilon: a distance below it means the two points are the same point.
constexpr float kFloatEpsilon = std::numeric_limits<float>::denorm_min();
// The engine's approximate point equality compares squared distances against this (distance 0.00001).
constexpr float kApproxEqualSqrDistance = 9.9999994e-11f;
// Segments shorter than this have no usable direction.
constexpr float kMinLength = 0.00001f;

bool ApproximatelyEqual(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < kApproxEqualSqrDistance; }

}  // namespace

// The limit is the smallest positive float, so only a computed distance of zero passes. A single
// point counts as a loop.
bool Curve::IsLoop() const {
    return !points_.empty() && Vector3::Distance(points_.front(), points_.back()) < kFloatEpsilon;
}

void Curve::Scale(float scale) {
    if (points_.empty()) return;
    const Vector3 centre = Center(points_);
    float radius = 0.0f;
    for (const Vector3& p : points_) radius = std::max(radius, Vector3::Distance(p, centre));
    if (radius == 0.0f) return;  // coincident points have no size to scale
    // Points at x = 0 and 4 have centre 2 and radius 2; a scale of 1 gives factor 0.5 and moves
    // them to 1 and 3.
    const float factor = scale / radius;
    for (Vector3& p : points_) p = (p - centre) * factor + centre;
}

Vector3 Curve::Evaluate(float) const { return {}; }

Vector3 Curve::GetPointOnCurve(float distance) const {
    if (points_.size() < 2) return points_.empty() ? Vector3{} : points_.front();
    const std::size_t lastSegment = points_.size() - 2;
    std::size_t segment = 0;
    float before = 0.0f;
    // Stopping at the last segment lets larger distances run on past the end. For x = 0, 3, 10 and
    // distance 5, the first segment ends at 3, so the answer lies 2 into the second, at 5.
    for (; segment < lastSegment; ++segment) {
        const float end = before + Vector3::Distance(points_[segment], points_[segment + 1]);
        if (end >= distance) break;
        before = end;
    }
    const Vector3 start = points_[segment];
    const Vector3 span = points_[segment + 1] - start;
    const float length = span.Magnitude();
    const Vector3 direction = length > kMinLength ? span / length : Vector3{};
    return start + direction * (distance - before);
}

void Curve::Reverse() { points_ = std::vector<Vector3>(points_.rbegin(), points_.rend()); }

void Curve::Reorder(int firstPoint) { ShiftCurvePointsToStart(firstPoint, points_); }

void Curve::Loop() {
    if (points_.size() < 2) return;
    const bool endsMatch = ApproximatelyEqual(points_.front(), points_.back());
    // Ends that nearly meet without coinciding fall through both branches, so the points stay
    // unchanged.
    if (IsLoop()) {
        if (endsMatch) points_.pop_back();
    } else if (!endsMatch) {
        points_.push_back(points_.front());
    }
}

void Curve::ShiftCurvePointsToStart(int startIndex, std::span<Vector3> curvePoints) {
    if (curvePoints.empty()) return;
    const long count = static_cast<long>(curvePoints.size());
    // The remainder of a negative index is negative, hence the added count: with 4 points, -1
    // becomes 3 and 5 becomes 1.
    const long shift = ((startIndex % count) + count) % count;
    std::rotate(curvePoints.begin(), curvePoints.begin() + shift, curvePoints.end());
}

Vector3 Curve::Center(std::span<const Vector3> vectors) {
    if (vectors.empty()) return {};
    Vector3 sum;
    for (const Vector3& v : vectors) sum += v;
    return sum / static_cast<float>(vectors.size());
}
