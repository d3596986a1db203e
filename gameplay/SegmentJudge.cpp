#include "gameplay/SegmentJudge.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Level.h"

using engine::Vector2;

namespace {

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The vertices of an edge in a fixed order, so an edge walked both ways (the bridge that joins two
// loops of a ring) cuts the segment at bit-identical places and the two crossings cancel.
bool Before(Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

}  // namespace

void SegmentJudge::Judge(Vector2 from, Vector2 to, std::span<const Vector2> area) {
    from_ = from;
    to_ = to;
    leaves_ = false;
    cuts_.clear();
    inside_.clear();
    if (area.empty()) {
        inside_.push_back({0.0, 1.0});
        return;
    }
    for (std::size_t i = 0, j = area.size() - 1; i < area.size(); j = i++) {
        if (Before(area[i], area[j])) {
            AddCrossings(area[i], area[j]);
        } else {
            AddCrossings(area[j], area[i]);
        }
    }
    cuts_.push_back(0.0);
    cuts_.push_back(1.0);
    std::sort(cuts_.begin(), cuts_.end());
    // Between two neighbouring cuts the segment stays on one side of the boundary: its middle tells which,
    // by the same single-precision test a sample gets.
    for (std::size_t k = 1; k < cuts_.size(); ++k) {
        const double a = cuts_[k - 1];
        const double b = cuts_[k];
        if (!(b > a)) continue;
        const double mid = (a + b) / 2.0;
        const Vector2 at{static_cast<float>(from.x + (to.x - from.x) * mid),
                         static_cast<float>(from.y + (to.y - from.y) * mid)};
        if (!Level::PolyCheck(at, area)) {
            leaves_ = true;
        } else if (!inside_.empty() && inside_.back().to == a) {
            inside_.back().to = b;
        } else {
            inside_.push_back({a, b});
        }
    }
}

void SegmentJudge::AddCrossings(Vector2 c, Vector2 d) {
    // Most edges lie well away from a short line: their boxes do not even overlap.
    if (std::max(c.x, d.x) < std::min(from_.x, to_.x) || std::min(c.x, d.x) > std::max(from_.x, to_.x) ||
        std::max(c.y, d.y) < std::min(from_.y, to_.y) || std::min(c.y, d.y) > std::max(from_.y, to_.y)) {
        return;
    }
    const double rx = double(to_.x) - from_.x, ry = double(to_.y) - from_.y;
    const double sx = double(d.x) - c.x, sy = double(d.y) - c.y;
    const double qx = double(c.x) - from_.x, qy = double(c.y) - from_.y;
    const double denominator = Cross(rx, ry, sx, sy);
    if (denominator != 0.0) {
        const double t = Cross(qx, qy, sx, sy) / denominator;
        const double u = Cross(qx, qy, rx, ry) / denominator;
        if (u >= 0.0 && u <= 1.0) Cut(t);
        return;
    }
    if (Cross(qx, qy, rx, ry) != 0.0) return;  // parallel, apart
    // Along the edge: the segment changes side, if at all, where the edge begins and ends.
    const double length2 = rx * rx + ry * ry;
    if (length2 == 0.0) return;
    Cut((qx * rx + qy * ry) / length2);
    Cut(((double(d.x) - from_.x) * rx + (double(d.y) - from_.y) * ry) / length2);
}

void SegmentJudge::Cut(double t) {
    if (t > 0.0 && t < 1.0) cuts_.push_back(t);
}

std::optional<double> SegmentJudge::FirstReach(Vector2 centre, float radius) const {
    // |from + t·(to − from) − centre|² ≤ radius² holds for t in [t0, t1].
    const double rx = double(to_.x) - from_.x, ry = double(to_.y) - from_.y;
    const double fx = double(from_.x) - centre.x, fy = double(from_.y) - centre.y;
    const double a = rx * rx + ry * ry;
    if (a == 0.0) return std::nullopt;
    const double half_b = fx * rx + fy * ry;
    const double c = fx * fx + fy * fy - double(radius) * radius;
    const double discriminant = half_b * half_b - a * c;
    if (discriminant < 0.0) return std::nullopt;
    const double root = std::sqrt(discriminant);
    const double t0 = (-half_b - root) / a;
    const double t1 = (-half_b + root) / a;
    for (const Span& span : inside_) {
        const double lo = std::max(t0, span.from);
        const double hi = std::min(t1, span.to);
        if (lo <= hi && lo < 1.0 && hi > 0.0) return std::max(lo, 0.0);
    }
    return std::nullopt;
}
