/*
 * Evaluates, resamples and refits a curve given by its control points. Evaluate and GetVelocity
 * run Bezier on the stored points and convert the result with LocalToWorld. The methods that
 * change the curve build a complete new list first and hand it to SetPoints at the end; Optimize
 * gets its two new points from BFGS.
 */
#include "geometry/BezierCurve.h"

#include <cmath>
#include <vector>

#include "geometry/BFGS.h"
#include "geometry/Bezier.h"
#include "platform/engine/Log.h"

using engine::Vector3;

namespace {

// The fit works in double precision: finite differences of 0.000001 vanish in single precision.
struct Point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    explicit Point3d(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    Point3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

// The four weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
Point3d CubicPoint(const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3, double t) {
    const double u = 1.0 - t;
    const double w0 = u * u * u;
    const double w1 = 3.0 * u * u * t;
    const double w2 = 3.0 * u * t * t;
    const double w3 = t * t * t;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
            w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z};
}

double Distance(const Point3d& a, const Point3d& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// BFGS probes each coordinate this far to either side to estimate the gradient.
constexpr double kFitStepSize = 0.000001;

}  // namespace

Vector3 BezierCurve::Evaluate(float t) const { return LocalToWorld(Bezier::GetPoint(Points(), t)); }

// Uses only the first four points and, unlike Evaluate, returns the result without LocalToWorld.
Vector3 BezierCurve::GetInterpolatedPoint(float t) const {
    const std::vector<Vector3>& p = Points();
    if (p.size() < 4) {
        engine::Log::Warning("Cubic Bezier requires at least 4 control points.");
        return {};
    }
    t = engine::math::Clamp01(t);
    const Vector3 a = Vector3::Lerp(p[0], p[1], t);
    const Vector3 b = Vector3::Lerp(p[1], p[2], t);
    const Vector3 c = Vector3::Lerp(p[2], p[3], t);
    return Vector3::Lerp(Vector3::Lerp(a, b, t), Vector3::Lerp(b, c, t), t);
}

Vector3 BezierCurve::GetVelocity(float t) const {
    // Subtracting the converted origin cancels any offset LocalToWorld adds, which must not leak
    // into a direction.
    return LocalToWorld(Bezier::GetFirstDerivative(Points(), t)) - LocalToWorld(Vector3{});
}

Vector3 BezierCurve::GetDirection(float t) const { return GetVelocity(t).Normalized(); }

// Unlike Bezier::GetPoint, t is not clamped here. Values 0, 2, 4 at t = 0.5 become 1, 3 and then
// 2.
Vector3 BezierCurve::DeCasteljau(std::span<const Vector3> points, float t) {
    if (points.empty()) return {};
    std::vector<Vector3> level(points.begin(), points.end());
    for (std::size_t last = level.size() - 1; last > 0; --last) {
        for (std::size_t k = 0; k < last; ++k) level[k] = (1.0f - t) * level[k] + t * level[k + 1];
    }
    return level[0];
}

void BezierCurve::DistributePointsEvenly(int numPoints) {
    ReplaceBySamples(numPoints <= 0 ? NumPoints() : numPoints, &Bezier::GetPoint);
}

void BezierCurve::DistributePointsEvenly(float smoothing) {
    // Halves round to even in the default rounding mode: 5 points at smoothing 0.5 give 2.5, so 2,
    // and with the extra one 3 samples.
    const int count = static_cast<int>(std::nearbyint(static_cast<float>(NumPoints()) * smoothing));
    ReplaceBySamples(count + 1, &BezierCurve::DeCasteljau);
}

void BezierCurve::ReplaceBySamples(int count, Vector3 (*sample)(std::span<const Vector3>, float)) {
    // A single sample would divide 0 by 0 below.
    if (count < 2) {
        engine::Log::Warning("Resampling a curve requires at least 2 samples.");
        return;
    }
    const std::vector<Vector3>& controls = Points();
    std::vector<Vector3> samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Samples are even in the parameter, not in distance: a count of 5 takes 0, 0.25, 0.5,
        // 0.75 and 1.
        samples.push_back(sample(controls, static_cast<float>(i) / static_cast<float>(count - 1)));
    }
    SetPoints(std::move(samples));
}

// Estimates the length from 100 chords between evaluated points, then only ever adds points, up to
// the length divided by the spacing, rounded up.
void BezierCurve::DistributePointsWithFixedStep(float spacing) {
    // Written as a negation so that NaN is refused too.
    if (!(spacing > 0.0f)) return;
    constexpr int kChords = 100;
    float length = 0.0f;
    Vector3 previous = Evaluate(0.0f);
    for (int k = 1; k <= kChords; ++k) {
        const Vector3 next = Evaluate(static_cast<float>(k) / static_cast<float>(kChords));
        length += Vector3::Distance(previous, next);
        previous = next;
    }
    const float wanted = std::ceil(length / spacing);
    // A curve without points has length 0 and returns here, before end() - 1 is formed on an empty
    // vector.
    if (!(wanted > static_cast<float>(NumPoints()))) return;
    // Length 10 at spacing 1.5 wants 7 points; a curve of 4 gets 3 more, sampled at 0.25, 0.5 and
    // 0.75.
    const int added = static_cast<int>(wanted) - NumPoints();
    const std::vector<Vector3>& controls = Points();
    std::vector<Vector3> result(controls.begin(), controls.end() - 1);
    for (int k = 1; k <= added; ++k) {
        result.push_back(Bezier::GetPoint(controls, static_cast<float>(k) / static_cast<float>(added + 1)));
    }
    result.push_back(controls.back());
    SetPoints(std::move(result));
}

// Only points 1 and 2 move. Points 0 and 3 stay fixed as the cubic's ends, while every point
// serves as a target for the fit.
void BezierCurve::Optimize() {
    const std::vector<Vector3>& points = Points();
    if (points.size() < 4) {
        engine::Log::Warning("Optimize requires at least 4 points.");
        return;
    }
    const Point3d p0(points[0]);
    const Point3d p3(points[3]);
    std::vector<Point3d> targets;
    targets.reserve(points.size());
    for (const Vector3& p : points) targets.emplace_back(p);

    // Sum of the distances between every point and the cubic at its evenly spaced parameter.
    auto objective = [&targets, p0, p3](std::span<const double> inner) {
        const Point3d p1(inner[0], inner[1], inner[2]);
        const Point3d p2(inner[3], inner[4], inner[5]);
        // At least 3 because of the size check above; four points get the parameters 0, 1/3, 2/3
        // and 1.
        const double last = static_cast<double>(targets.size() - 1);
        double sum = 0.0;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            sum += Distance(targets[i], CubicPoint(p0, p1, p2, p3, static_cast<double>(i) / last));
        }
        return sum;
    };
    const Point3d start1(points[1]);
    const Point3d start2(points[2]);
    // The six parameters are x, y, z of point 1, then of point 2. The objective and the reading of
    // fit below depend on this order.
    BFGS minimiser(objective, {start1.x, start1.y, start1.z, start2.x, start2.y, start2.z},
                   std::vector<double>(6, kFitStepSize));
    const std::vector<double> fit = minimiser.FindMinimum();

    std::vector<Vector3> updated = points;
    updated[1] = Vector3(static_cast<float>(fit[0]), static_cast<float>(fit[1]), static_cast<float>(fit[2]));
    updated[2] = Vector3(static_cast<float>(fit[3]), static_cast<float>(fit[4]), static_cast<float>(fit[5]));
    SetPoints(std::move(updated));
}
