#pragma once
// Bezier curves of any degree given by their control points, evaluated by repeated linear
// interpolation between neighbours with the parameter clamped to [0, 1].
#include <span>

#include "platform/engine/Math.h"

class Bezier {
public:
    Bezier() = delete;

    // The curve point at t. A single control point is a curve that stays there; none is the zero point.
    static engine::Vector3 GetPoint(std::span<const engine::Vector3> points, float t);
    // The curve's derivative at t divided by its degree: a tangent, not a speed. Zero for fewer than
    // two points.
    static engine::Vector3 GetFirstDerivative(std::span<const engine::Vector3> points, float t);
};
