#pragma once
// Base of the game's curves: an ordered array of 3D points read as a polyline. Subclasses give the
// array a smooth reading through Evaluate.
#include <span>
#include <vector>

#include "platform/engine/Math.h"

class Curve {
public:
    virtual ~Curve() = default;

    const std::vector<engine::Vector3>& Points() const { return points_; }
    void SetPoints(std::vector<engine::Vector3> points) { points_ = std::move(points); }

    // True when the first and the last point are the same point.
    bool IsLoop() const;

    // Resizes the polyline about the average of its points so that its farthest point lies at
    // distance `scale` from it. Points that all coincide are left as they are: they have no size.
    virtual void Scale(float scale);
    // The base curve has no smooth reading and answers the zero point.
    virtual engine::Vector3 Evaluate(float t) const;
    // The stored order already runs along the curve; subclasses may sort differently.
    virtual void SortPointsAlongCurve() {}

    // The point at arc length `distance` from the first point. Distances outside the polyline extend
    // its first or last segment. One point answers itself, none the zero point.
    engine::Vector3 GetPointOnCurve(float distance) const;
    void Reverse();
    // Rotates the points in place so that `firstPoint` comes first.
    void Reorder(int firstPoint);
    // Toggles between an open polyline and a closed one whose last point repeats the first.
    void Loop();

    // Rotates `curvePoints` in place so that the element at `startIndex` comes first. The index wraps
    // in both directions.
    static void ShiftCurvePointsToStart(int startIndex, std::span<engine::Vector3> curvePoints);
    // The average of `vectors`; the zero point when there are none.
    static engine::Vector3 Center(std::span<const engine::Vector3> vectors);

protected:
    Curve() = default;
    Curve(const Curve&) = default;
    Curve& operator=(const Curve&) = default;

private:
    std::vector<engine::Vector3> points_;
};
