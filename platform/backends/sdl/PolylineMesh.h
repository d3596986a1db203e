#pragma once
// The triangles of a wide polyline in output pixels, kept from frame to frame and grown by what each new
// point adds: the join at the point before it and its segment. A segment is a quad, the outer side of
// every corner a round wedge, both ends round caps, so the stroke has no gaps however sharply it turns;
// neighbouring pieces share their edges vertex for vertex, so no pixel falls through between them. Every
// outer edge carries a strip a pixel wide that fades to transparent, so the edge is anti-aliased.
//
// The pieces live in chunks of a few dozen points, each with its bounding box, so a frame that redraws
// a small region hands only the chunks that touch it to the renderer, however long the line is.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/backends/sdl/DrawList.h"

namespace engine {

struct PolylinePoint {
    SDL_FPoint position;
    float radius;  // half the width here
    SDL_Color color;
};

// An axis-aligned box in output pixels; empty until something is added.
struct PixelBox {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;

    bool empty() const { return minX > maxX; }
    void Add(SDL_FPoint p);
    void Add(const PixelBox& other);
    bool Touches(const SDL_Rect& rect) const;
};

class PolylineMesh {
public:
    // Forgets every point.
    void Clear();
    // Keeps what the first `count` points made and forgets the points after them.
    void Truncate(int count);
    // Points closer than a fraction of a pixel to the previous kept one are skipped; a line that collapses
    // to a single place is drawn as a dot. Fewer than two points draw nothing.
    void Append(const PolylinePoint& point);
    int pointCount() const { return pointCount_; }

    struct Change {
        PixelBox box;  // where the picture of the line changed: what went and what came
        std::size_t firstChunk = SIZE_MAX;  // the first chunk that changed
    };
    // What changed since the last call, then forgets it.
    Change TakeChanged();
    PixelBox bounds() const;
    // Chunks before the last one are finished: only a truncation changes them.
    std::size_t chunkCount() const { return chunks_.size(); }
    // Adds the pieces of the chunks from `firstChunk` on, and the end cap, that may touch `clip` (every
    // such piece without one) to the list.
    void AddTo(DrawList& list, const SDL_Rect* clip, std::size_t firstChunk = 0);
    // Adds the chunks firstChunk .. endChunk - 1, whole, to the list.
    void AddChunksTo(DrawList& list, std::size_t firstChunk, std::size_t endChunk) const;

    int triangleCount() const;

private:
    struct Chunk {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        PixelBox box;
    };
    struct Kept {
        PolylinePoint point;
        int input;            // index among the appended points
        SDL_FPoint direction;  // unit direction of the segment ending here
        std::size_t chunk;     // where this point's pieces start
        std::size_t firstVertex;
        std::size_t firstIndex;
    };

    Chunk& OpenChunk();
    void AddPiecesFor(const Kept& point, const Kept& previous);
    void RebuildTail();

    std::vector<Kept> kept_;
    std::vector<Chunk> chunks_;
    Chunk tail_;  // the end cap, or the dot: it changes with every point
    int pointCount_ = 0;
    bool tailStale_ = false;
    Change changed_;
};

}  // namespace engine
