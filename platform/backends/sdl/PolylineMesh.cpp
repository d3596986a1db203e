#include "platform/backends/sdl/PolylineMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinimumStep = 0.05f;    // pixels; shorter steps have no direction worth trusting
constexpr float kRimSegmentLength = 2.5f;  // pixels of rim per fan triangle

struct Vec {
    float x;
    float y;
};

Vec Sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec Scale(Vec v, float s) { return {v.x * s, v.y * s}; }
Vec Left(Vec d) { return {-d.y, d.x}; }
float Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
SDL_FPoint Offset(SDL_FPoint p, Vec v) { return {p.x + v.x, p.y + v.y}; }

// The angle step of a rim of this radius.
float RimStep(float radius) {
    const float segments = std::clamp(std::ceil(2.0f * kPi * radius / kRimSegmentLength), 12.0f, 96.0f);
    return 2.0f * kPi / segments;
}

// A fan round the point from the unit direction `from`, turning by `sweep` radians to end exactly on
// `to`, so it shares its edges with the segments it meets and no pixel falls between them.
void AddArc(DrawList& list, const PolylinePoint& p, Vec from, Vec to, float sweep) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / RimStep(p.radius))));
    const float step = sweep / static_cast<float>(steps);
    const float c = std::cos(step);
    const float s = std::sin(step);
    list.BeginShape({});
    list.AddVertex(p.position, p.color);
    Vec rim = from;
    for (int i = 0; i <= steps; ++i) {
        list.AddVertex(Offset(p.position, Scale(i == steps ? to : rim, p.radius)), p.color);
        if (i > 0) list.AddTriangle(0, i, i + 1);
        rim = {rim.x * c - rim.y * s, rim.x * s + rim.y * c};
    }
}

// The quad between two points, fanned from the first point's centre so that the edges from each centre
// to its corners are whole edges of the quad's triangles, as they are of the joins and caps beside it:
// shared edges leave no cracks where a half-edge would meet a whole one.
void AddSegment(DrawList& list, const PolylinePoint& a, const PolylinePoint& b, Vec direction) {
    const Vec n = Left(direction);
    list.BeginShape({});
    list.AddVertex(a.position, a.color);
    list.AddVertex(Offset(a.position, Scale(n, a.radius)), a.color);
    list.AddVertex(Offset(b.position, Scale(n, b.radius)), b.color);
    list.AddVertex(b.position, b.color);
    list.AddVertex(Offset(b.position, Scale(n, -b.radius)), b.color);
    list.AddVertex(Offset(a.position, Scale(n, -a.radius)), a.color);
    for (int i = 1; i < 5; ++i) list.AddTriangle(0, i, i + 1);
}

// Fills the gap the two segment ends leave on the outer side of the corner.
void AddJoin(DrawList& list, const PolylinePoint& p, Vec in, Vec out) {
    const float turn = Cross(in, out);
    if (turn == 0.0f && Dot(in, out) > 0.0f) return;  // straight on: the segments share their end edges
    if (turn == 0.0f) {                               // doubling back: a half disc ahead
        AddArc(list, p, Left(in), Left(out), -kPi);
        return;
    }
    const Vec from = turn > 0.0f ? Scale(Left(in), -1.0f) : Left(in);
    const Vec to = turn > 0.0f ? Scale(Left(out), -1.0f) : Left(out);
    AddArc(list, p, from, to, std::atan2(Cross(from, to), Dot(from, to)));
}

std::vector<PolylinePoint> WithoutRepeats(std::span<const PolylinePoint> points) {
    std::vector<PolylinePoint> kept;
    kept.reserve(points.size());
    for (const PolylinePoint& p : points) {
        if (kept.empty() || Length(Sub(p.position, kept.back().position)) >= kMinimumStep) kept.push_back(p);
    }
    return kept;
}

}  // namespace

void AddPolyline(DrawList& list, std::span<const PolylinePoint> points) {
    if (points.size() < 2) return;
    const std::vector<PolylinePoint> kept = WithoutRepeats(points);
    if (kept.size() == 1) {  // a dot
        AddArc(list, kept[0], {1.0f, 0.0f}, {1.0f, 0.0f}, 2.0f * kPi);
        return;
    }
    std::vector<Vec> directions(kept.size() - 1);
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        const Vec step = Sub(kept[i + 1].position, kept[i].position);
        directions[i] = Scale(step, 1.0f / Length(step));
        AddSegment(list, kept[i], kept[i + 1], directions[i]);
    }
    for (std::size_t i = 1; i + 1 < kept.size(); ++i) AddJoin(list, kept[i], directions[i - 1], directions[i]);
    const Vec first = Left(directions.front());
    const Vec last = Left(directions.back());
    AddArc(list, kept.front(), first, Scale(first, -1.0f), kPi);
    AddArc(list, kept.back(), last, Scale(last, -1.0f), -kPi);
}

}  // namespace engine
