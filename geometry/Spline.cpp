/*
 * Turns control points into positions in two independent ways. GetSplinePoints slides a window of
 * four points along the list and samples a smooth cubic in each, whereas Evaluate and
 * GetLinearPointAlongPath both check the point count and then share one straight-line walk. The
 * two readings therefore follow different paths through the same points.
 */
#include "geometry/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

using engine::Vector3;

std::vector<Vector3> Spline::GetSplinePoints() const {
    const std::vector<Vector3>& points = Points();
    if (points.size() < 4) {
        engine::Log::Warning("Spline requires at least 4 control points.");
        return {};
    }
    std::vector<Vector3> samples;
    // Must precede the reserve, where a negative count would convert to a huge unsigned size.
    if (numSegments <= 0) return samples;
    samples.reserve((points.size() - 3) * static_cast<std::size_t>(numSegments));
    for (std::size_t i = 0; i + 3 < points.size(); ++i) {
        for (int j = 0; j < numSegments; ++j) {
            // t stops short of 1 because the next window starts at that very point; reaching 1
            // would store each joint twice.
            const float t = static_cast<float>(j) / static_cast<float>(numSegments);
            samples.push_back(GetCatmullRomSplinePoint(t, points[i], points[i + 1], points[i + 2], points[i + 3]));
        }
    }
    return samples;
}

Vector3 Spline::GetCatmullRomSplinePoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const Vector3 linear = p2 - p0;
    const Vector3 quadratic = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    const Vector3 cubic = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    // At t = 0 only p1 remains; at t = 1 the p0, p1 and p3 terms cancel and leave p2, so
    // neighbouring windows meet.
    return 0.5f * (2.0f * p1 + linear * t + quadratic * (t * t) + cubic * (t * t * t));
}

Vector3 Spline::Evaluate(float t) const {
    if (Points().size() < 2) {
        engine::Log::Warning("Spline requires at least 2 control points.");
        return {};
    }
    return PointAlongPolygon(t);
}

Vector3 Spline::GetLinearPointAlongPath(float t) const {
    if (Points().size() < 2) {
        engine::Log::Warning("Path requires at least 2 points.");
        return {};
    }
    return PointAlongPolygon(t);
}

Vector3 Spline::PointAlongPolygon(float t) const {
    const std::vector<Vector3>& points = Points();
    // Needs at least two points, which both callers check; with fewer the unsigned subtraction
    // would wrap.
    const float lastStart = static_cast<float>(points.size() - 2);
    const float c = static_cast<float>(points.size() - 1) * t;
    // Clamped in float so that huge or negative t never reaches the integer conversion.
    const float index = std::clamp(std::floor(c), 0.0f, lastStart);
    const std::size_t i = static_cast<std::size_t>(index);
    // With 5 points, t = 0.6 gives c = 2.4: segment 2, fraction 0.4. At t = 1, c = 4 but the index
    // is held at 3, so the fraction 1 reaches the last point.
    return Vector3::Lerp(points[i], points[i + 1], engine::math::Clamp01(c - index));
}
