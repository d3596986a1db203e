#pragma once
// A curve whose points are the control points of one Bezier curve of any degree. The points are
// local to the object that carries the curve; Evaluate, GetVelocity and GetDirection answer in world
// space through LocalToWorld.
#include <span>

#include "geometry/Curve.h"

class BezierCurve : public Curve {
public:
    int NumPoints() const { return static_cast<int>(Points().size()); }

    engine::Vector3 Evaluate(float t) const override;
    // The cubic of the first four points in local space, t clamped to [0, 1]; later points are ignored.
    // Fewer than four points give the zero point and a warning.
    engine::Vector3 GetInterpolatedPoint(float t) const;
    // World-space tangent (carrying the object's rotation and scale) and its unit direction.
    engine::Vector3 GetVelocity(float t) const;
    engine::Vector3 GetDirection(float t) const;

    // De Casteljau's evaluation with t unclamped, so values outside [0, 1] extrapolate.
    static engine::Vector3 DeCasteljau(std::span<const engine::Vector3> points, float t);

    // Replaces the points by numPoints evenly spaced samples of the curve (numPoints <= 0 keeps the
    // current count). The samples stay in local space so the curve keeps its place.
    void DistributePointsEvenly(int numPoints);
    // Replaces the points by round(count × smoothing) + 1 samples, halves rounding to even.
    void DistributePointsEvenly(float smoothing);
    void Smooth(float smoothing) { DistributePointsEvenly(smoothing); }
    // Adds control points until there is about one per `spacing` of curve length. The added points
    // are samples of the curve as it was, inserted in order before the last control point, so the
    // curve keeps its ends.
    void DistributePointsWithFixedStep(float spacing);
    // Fits the two inner control points of the cubic formed by the first four points to all points,
    // read at evenly spaced parameters.
    void Optimize();

protected:
    // Maps a local point to world space; the carrying object supplies its transform here.
    virtual engine::Vector3 LocalToWorld(engine::Vector3 local) const { return local; }

private:
    void ReplaceBySamples(int count, engine::Vector3 (*sample)(std::span<const engine::Vector3>, float));
};
