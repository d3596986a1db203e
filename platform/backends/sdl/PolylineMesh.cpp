#include "platform/backends/sdl/PolylineMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinimumStep = 0.05f;      // pixels; shorter steps have no direction worth trusting
constexpr float kRimSegmentLength = 2.5f;  // pixels of rim per fan triangle
// Pixels over which an edge fades out, centred on the edge. A software renderer puts every vertex on a
// whole pixel, up to 0.71 of a pixel from where it was meant to be, so the fade is drawn between three
// rims, each vertex's alpha the coverage where it lands: the inner rim far enough in to stay fully
// covered, the outer one far enough out to stay clear, the middle one on the edge itself. A fade a pixel
// wide between two rims would fade each edge pixel by the same half, a hard edge with dark notches where
// the rims land a pixel apart.
constexpr float kFeather = 1.5f;
constexpr float kLanding = 0.71f;  // the farthest a vertex moves onto a whole pixel
constexpr std::size_t kChunkVertices = 128;  // a few points' pieces: tight boxes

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
Vec AsVec(SDL_FPoint p) { return {p.x, p.y}; }

float Inner(const PolylinePoint& p) { return std::max(p.radius - kFeather * 0.5f - kLanding, 0.0f); }
float Outer(const PolylinePoint& p) { return p.radius + kFeather * 0.5f + kLanding; }

// How much of a pixel at `distance` from the middle of a stroke of this radius the stroke covers.
float Coverage(float radius, float distance) {
    return std::clamp((radius + kFeather * 0.5f - distance) / kFeather, 0.0f, 1.0f);
}

// On the whole pixel the renderer would put it on anyway, so its alpha can be the coverage there.
SDL_FPoint OnWholePixel(SDL_FPoint p) { return {std::round(p.x), std::round(p.y)}; }

// The angle step of a rim of this radius.
float RimStep(float radius) {
    const float segments = std::clamp(std::ceil(2.0f * kPi * radius / kRimSegmentLength), 12.0f, 96.0f);
    return 2.0f * kPi / segments;
}

// Appends vertices and triangles to one chunk, with indices counted from the piece's first vertex.
class PieceWriter {
public:
    PieceWriter(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, PixelBox& box, PixelBox& changed)
        : vertices_(vertices), indices_(indices), box_(box), changed_(changed), base_(static_cast<int>(vertices.size())) {}

    // The point's centre. SDL's software renderer takes two triangles of one colour that share two
    // vertices, and whose corners line up with the axes, for halves of a rectangle and fills that instead,
    // which on whole pixels they often seem to be without being one: every triangle of the stroke's body
    // fans from a centre of its own, so no two of them share more than one vertex.
    int Centre(const PolylinePoint& p) { return Vertex(OnWholePixel(p.position), Covered(p, 0.0f)); }
    // The vertex `offset` pixels from the point's centre along the unit vector `towards`, as covered where
    // it lands.
    int Rim(const PolylinePoint& p, Vec towards, float offset) {
        const SDL_FPoint at = OnWholePixel(Offset(p.position, Scale(towards, offset)));
        return Vertex(at, Covered(p, Dot(Sub(at, p.position), towards)));
    }
    // Left out when its corners landed on one line: SDL's software renderer takes a flat triangle and the
    // one before it for a rectangle with no area, and draws neither.
    void Triangle(int a, int b, int c) {
        const SDL_FPoint pa = At(a), pb = At(b), pc = At(c);
        if (Cross(Sub(pb, pa), Sub(pc, pa)) == 0.0f) return;
        indices_.insert(indices_.end(), {base_ + a, base_ + b, base_ + c});
    }
    // The quad a, b, c, d (in order round it) as two triangles.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    static SDL_Color Covered(const PolylinePoint& p, float distance) {
        const float alpha = static_cast<float>(p.color.a) * Coverage(p.radius, distance);
        return {p.color.r, p.color.g, p.color.b, static_cast<Uint8>(std::lround(alpha))};
    }
    SDL_FPoint At(int vertex) const { return vertices_[static_cast<std::size_t>(base_ + vertex)].position; }
    int Vertex(SDL_FPoint position, SDL_Color color) {
        vertices_.push_back({position, color, {0.0f, 0.0f}});
        box_.Add(position);
        changed_.Add(position);
        return static_cast<int>(vertices_.size()) - 1 - base_;
    }

    std::vector<SDL_Vertex>& vertices_;
    std::vector<int>& indices_;
    PixelBox& box_;
    PixelBox& changed_;
    int base_;
};

// A fan round the point from the unit direction `from`, turning by `sweep` radians to end exactly on
// `to`, so it shares its edges with the segments it meets; its rim fades out over the feather.
void AddArc(PieceWriter& out, const PolylinePoint& p, Vec from, Vec to, float sweep) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / RimStep(p.radius))));
    const float step = sweep / static_cast<float>(steps);
    const float c = std::cos(step);
    const float s = std::sin(step);
    Vec rim = from;
    int inner = 0, edge = 0, outer = 0;
    for (int i = 0; i <= steps; ++i) {
        const Vec r = i == steps ? to : rim;
        const int nextInner = out.Rim(p, r, Inner(p));
        const int nextEdge = out.Rim(p, r, p.radius);
        const int nextOuter = out.Rim(p, r, Outer(p));
        if (i > 0) {
            out.Triangle(out.Centre(p), inner, nextInner);
            out.Quad(inner, edge, nextEdge, nextInner);
            out.Quad(edge, outer, nextOuter, nextEdge);
        }
        inner = nextInner, edge = nextEdge, outer = nextOuter;
        rim = {rim.x * c - rim.y * s, rim.x * s + rim.y * c};
    }
}

// One long side's fade, from its inner rim (the vertices `innerA` and `innerB`) out along `sideA` at the
// start and `sideB` at the end.
void AddStrip(PieceWriter& out, const PolylinePoint& a, const PolylinePoint& b, Vec sideA, Vec sideB, int innerA,
              int innerB) {
    const int edgeA = out.Rim(a, sideA, a.radius);
    const int edgeB = out.Rim(b, sideB, b.radius);
    const int outerA = out.Rim(a, sideA, Outer(a));
    const int outerB = out.Rim(b, sideB, Outer(b));
    out.Quad(innerA, edgeA, edgeB, innerB);
    out.Quad(edgeA, outerA, outerB, edgeB);
}

// The unit vectors along which a segment's start edge runs out to either side: across the segment, or,
// on the inner side of a gentle turn, along the previous segment's end edge, so that the two share their
// vertices there. Only shared vertices stay together when the renderer moves each onto a whole pixel:
// the sliver by which the segments overlap on the inner side of a gentle turn is thinner than that, and
// pixels would fall through it. Sharper turns overlap by more than a pixel and keep the straight start.
struct StartEdge {
    Vec left;
    Vec right;
};

constexpr float kLeaningStartCos = 0.866f;  // turns up to 30 degrees

StartEdge Across(Vec direction) { return {Left(direction), Scale(Left(direction), -1.0f)}; }

StartEdge StartAfter(Vec in, Vec direction) {
    StartEdge start = Across(direction);
    if (Dot(in, direction) < kLeaningStartCos) return start;
    const float turn = Cross(in, direction);
    if (turn > 0.0f) start.left = Left(in);
    if (turn < 0.0f) start.right = Scale(Left(in), -1.0f);
    return start;
}

// The quad between two points, fanned from the first point's centre so that the edges from each centre
// to its corners are whole edges of the quad's triangles, as they are of the joins and caps beside it:
// shared edges leave no cracks where a half-edge would meet a whole one. Both long sides fade out.
void AddSegment(PieceWriter& out, const PolylinePoint& a, const PolylinePoint& b, Vec direction, StartEdge start) {
    const Vec n = Left(direction);
    const Vec right = Scale(n, -1.0f);
    const int leftA = out.Rim(a, start.left, Inner(a));
    const int leftB = out.Rim(b, n, Inner(b));
    out.Centre(b);  // the fan passes through the far centre too
    const int rightB = out.Rim(b, right, Inner(b));
    const int rightA = out.Rim(a, start.right, Inner(a));
    for (int i = leftA; i < rightA; ++i) out.Triangle(out.Centre(a), i, i + 1);
    AddStrip(out, a, b, start.left, n, leftA, leftB);
    AddStrip(out, a, b, start.right, right, rightA, rightB);
}

// Fills the gap the two segment ends leave on the outer side of the corner.
void AddJoin(PieceWriter& out, const PolylinePoint& p, Vec in, Vec direction) {
    const float turn = Cross(in, direction);
    if (turn == 0.0f && Dot(in, direction) > 0.0f) return;  // straight on: the segments share their end edges
    if (turn == 0.0f) {                                     // doubling back: a half disc ahead
        AddArc(out, p, Left(in), Left(direction), -kPi);
        return;
    }
    const Vec from = turn > 0.0f ? Scale(Left(in), -1.0f) : Left(in);
    const Vec to = turn > 0.0f ? Scale(Left(direction), -1.0f) : Left(direction);
    AddArc(out, p, from, to, std::atan2(Cross(from, to), Dot(from, to)));
}

}  // namespace

void PixelBox::Add(SDL_FPoint p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
}

void PixelBox::Add(const PixelBox& other) {
    minX = std::min(minX, other.minX), maxX = std::max(maxX, other.maxX);
    minY = std::min(minY, other.minY), maxY = std::max(maxY, other.maxY);
}

bool PixelBox::Touches(const SDL_Rect& rect) const {
    // A pixel is drawn when its centre is covered, so a box reaches the pixels its edges pass through.
    return !empty() && maxX >= static_cast<float>(rect.x) - 1.0f && minX <= static_cast<float>(rect.x + rect.w) + 1.0f &&
           maxY >= static_cast<float>(rect.y) - 1.0f && minY <= static_cast<float>(rect.y + rect.h) + 1.0f;
}

void PolylineMesh::Clear() {
    changed_.box.Add(bounds());
    changed_.firstChunk = 0;
    kept_.clear();
    chunks_.clear();
    tail_ = {};
    pointCount_ = 0;
    tailStale_ = false;
}

void PolylineMesh::Truncate(int count) {
    count = std::max(count, 0);
    if (count >= pointCount_) return;
    const auto firstGone = std::lower_bound(kept_.begin(), kept_.end(), count,
                                            [](const Kept& k, int input) { return k.input < input; });
    if (firstGone != kept_.end()) {
        Chunk& chunk = chunks_[firstGone->chunk];
        for (std::size_t v = firstGone->firstVertex; v < chunk.vertices.size(); ++v) changed_.box.Add(chunk.vertices[v].position);
        for (std::size_t c = firstGone->chunk + 1; c < chunks_.size(); ++c) changed_.box.Add(chunks_[c].box);
        changed_.firstChunk = std::min(changed_.firstChunk, firstGone->chunk);
        chunk.vertices.resize(firstGone->firstVertex);
        chunk.indices.resize(firstGone->firstIndex);
        chunk.box = {};
        for (const SDL_Vertex& v : chunk.vertices) chunk.box.Add(v.position);
        chunks_.resize(firstGone->chunk + 1);
        kept_.erase(firstGone, kept_.end());
    }
    pointCount_ = count;
    tailStale_ = true;
}

PolylineMesh::Chunk& PolylineMesh::OpenChunk() {
    if (chunks_.empty() || chunks_.back().vertices.size() >= kChunkVertices) chunks_.emplace_back();
    return chunks_.back();
}

void PolylineMesh::Append(const PolylinePoint& point) {
    const int input = pointCount_++;
    tailStale_ = true;
    Kept next{point, input, {1.0f, 0.0f}, 0, 0, 0};
    if (!kept_.empty()) {
        const Vec step = Sub(point.position, kept_.back().point.position);
        const float length = Length(step);
        if (length < kMinimumStep) return;
        const Vec direction = Scale(step, 1.0f / length);
        next.direction = {direction.x, direction.y};
    }
    Chunk& chunk = OpenChunk();
    next.chunk = chunks_.size() - 1;
    next.firstVertex = chunk.vertices.size();
    next.firstIndex = chunk.indices.size();
    kept_.push_back(next);
    if (kept_.size() >= 2) AddPiecesFor(kept_.back(), kept_[kept_.size() - 2]);
}

// What a point adds once it is followed: the start cap or the join at the point before, and the segment.
void PolylineMesh::AddPiecesFor(const Kept& point, const Kept& previous) {
    Chunk& chunk = chunks_[point.chunk];
    changed_.firstChunk = std::min(changed_.firstChunk, point.chunk);
    PieceWriter out(chunk.vertices, chunk.indices, chunk.box, changed_.box);
    const Vec direction = AsVec(point.direction);
    if (kept_.size() == 2) {
        const Vec first = Left(direction);
        AddArc(out, previous.point, first, Scale(first, -1.0f), kPi);
        AddSegment(out, previous.point, point.point, direction, Across(direction));
        return;
    }
    const Vec in = AsVec(previous.direction);
    AddJoin(out, previous.point, in, direction);
    AddSegment(out, previous.point, point.point, direction, StartAfter(in, direction));
}

void PolylineMesh::RebuildTail() {
    tailStale_ = false;
    changed_.box.Add(tail_.box);
    changed_.firstChunk = std::min(changed_.firstChunk, chunks_.size());
    tail_ = {};
    if (pointCount_ < 2 || kept_.empty()) return;
    PieceWriter out(tail_.vertices, tail_.indices, tail_.box, changed_.box);
    const Kept& last = kept_.back();
    if (kept_.size() == 1) {  // a dot
        AddArc(out, last.point, {1.0f, 0.0f}, {1.0f, 0.0f}, 2.0f * kPi);
        return;
    }
    const Vec side = Left(AsVec(last.direction));
    AddArc(out, last.point, side, Scale(side, -1.0f), -kPi);
}

PolylineMesh::Change PolylineMesh::TakeChanged() {
    if (tailStale_) RebuildTail();
    const Change changed = changed_;
    changed_ = {};
    return changed;
}

PixelBox PolylineMesh::bounds() const {
    PixelBox box = tail_.box;
    for (const Chunk& c : chunks_) box.Add(c.box);
    return box;
}

void PolylineMesh::AddTo(DrawList& list, const SDL_Rect* clip, std::size_t firstChunk) {
    if (tailStale_) RebuildTail();
    for (std::size_t c = firstChunk; c < chunks_.size(); ++c) {
        if (!clip || chunks_[c].box.Touches(*clip)) list.AddMesh(chunks_[c].vertices, chunks_[c].indices, false);
    }
    if (!clip || tail_.box.Touches(*clip)) list.AddMesh(tail_.vertices, tail_.indices, false);
}

void PolylineMesh::AddChunksTo(DrawList& list, std::size_t firstChunk, std::size_t endChunk) const {
    for (std::size_t c = firstChunk; c < std::min(endChunk, chunks_.size()); ++c) {
        list.AddMesh(chunks_[c].vertices, chunks_[c].indices, false);
    }
}

int PolylineMesh::triangleCount() const {
    std::size_t indices = tail_.indices.size();
    for (const Chunk& c : chunks_) indices += c.indices.size();
    return static_cast<int>(indices / 3);
}

}  // namespace engine
