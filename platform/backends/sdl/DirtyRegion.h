#pragma once
// The part of the output a frame has to redraw: a few rectangles in output pixels, merged where they
// lie close, or the whole output.
#include <optional>
#include <span>
#include <vector>

#include <SDL.h>

#include "platform/backends/sdl/PolylineMesh.h"

namespace engine {

class DirtyRegion {
public:
    // Nothing to redraw, on an output of this size.
    void Reset(int width, int height);
    // A box of output pixels; grown to the whole pixels it touches and clamped to the output.
    void Add(const PixelBox& box);
    void AddAll();

    // Some rectangle holds all the pixels the box touches.
    bool Covers(const PixelBox& box) const;

    bool empty() const { return rects_.empty(); }
    bool whole() const { return whole_; }
    std::span<const SDL_Rect> rects() const { return rects_; }
    long long area() const;

private:
    static constexpr std::size_t kMostRects = 8;

    std::optional<SDL_Rect> PixelsOf(const PixelBox& box) const;
    void Insert(SDL_Rect rect);
    void MergeClosestPair();

    std::vector<SDL_Rect> rects_;
    int width_ = 0;
    int height_ = 0;
    bool whole_ = false;
};

}  // namespace engine
