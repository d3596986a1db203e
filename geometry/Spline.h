#pragma once
// A curve whose points are the control points of a path: a Catmull-Rom sampling through the inner
// points, and a straight-segment reading that spends the same parameter range on every segment.
// Its points are used as they are, without any mapping to world space.
#include <vector>

#include "geometry/Curve.h"

class Spline : public Curve {
public:
    // Samples per Catmull-Rom segment in GetSplinePoints.
    int numSegments = 10;

    // numSegments samples for every window of four consecutive points, from the second control point
    // up to one sample short of the next-to-last one.
    std::vector<engine::Vector3> GetSplinePoints() const;
    // The uniform Catmull-Rom point between p1 (t = 0) and p2 (t = 1); t is not clamped.
    static engine::Vector3 GetCatmullRomSplinePoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                    engine::Vector3 p2, engine::Vector3 p3);

    // Walks the control polygon: t = 0 is the first point, t >= 1 the last, each segment 1/(n - 1)
    // of the range. A t below 0 answers the first point.
    engine::Vector3 Evaluate(float t) const override;
    // The same walk, for callers that read the points as a plain path.
    engine::Vector3 GetLinearPointAlongPath(float t) const;

private:
    engine::Vector3 PointAlongPolygon(float t) const;
};
