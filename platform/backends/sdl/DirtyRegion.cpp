/*
 * Collects the changed boxes of a frame as a short list of rectangles that never overlap. Add
 * rounds and clamps a box, and Insert merges it with its neighbours; past half the output the list
 * gives way to one full rectangle. Reset comes first, as it sets the size used for clamping.
 */
#include "platform/backends/sdl/DirtyRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr long long kMergeSlack = 32 * 32;  // pixels a merge may add for free: fewer, larger draws

// Widened before multiplying, so a large rectangle does not overflow int.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// What merging two rectangles draws beyond the two of them.
long long MergeCost(const SDL_Rect& a, const SDL_Rect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

}  // namespace

void DirtyRegion::Reset(int width, int height) {
    rects_.clear();
    width_ = width;
    height_ = height;
    whole_ = false;
}

void DirtyRegion::AddAll() {
    rects_.assign(1, SDL_Rect{0, 0, width_, height_});
    whole_ = true;
}

// A pixel is drawn when its centre is covered; one more pixel each side keeps rounding safe.
std::optional<SDL_Rect> DirtyRegion::PixelsOf(const PixelBox& box) const {
    if (box.empty()) return std::nullopt;
    // A box from 10.2 to 12.5 gives left 9 and right 14, so five pixels.
    const int left = std::max(0, static_cast<int>(std::floor(box.minX)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(box.minY)) - 1);
    const int right = std::min(width_, static_cast<int>(std::ceil(box.maxX)) + 1);
    const int bottom = std::min(height_, static_cast<int>(std::ceil(box.maxY)) + 1);
    // A box wholly off the output ends up inverted or empty after clamping.
    if (left >= right || top >= bottom) return std::nullopt;
    return SDL_Rect{left, top, right - left, bottom - top};
}

void DirtyRegion::Add(const PixelBox& box) {
    if (whole_) return;
    const std::optional<SDL_Rect> pixels = PixelsOf(box);
    if (!pixels) return;
    Insert(*pixels);
    // The rectangles are disjoint, so the sum counts no pixel twice. On a 100 by 100 output, 5000
    // pixels stay as they are and 5001 become the whole.
    if (area() * 2 > static_cast<long long>(width_) * height_) AddAll();
}

bool DirtyRegion::Covers(const PixelBox& box) const {
    const std::optional<SDL_Rect> pixels = PixelsOf(box);
    // Nothing of the box is on the output, so nothing is left uncovered.
    if (!pixels) return true;
    return std::any_of(rects_.begin(), rects_.end(), [&](const SDL_Rect& r) {
        return r.x <= pixels->x && r.y <= pixels->y && r.x + r.w >= pixels->x + pixels->w && r.y + r.h >= pixels->y + pixels->h;
    });
}

void DirtyRegion::Insert(SDL_Rect rect) {
    // A grown rectangle may now reach one that was passed over before, so the scan restarts after
    // each merge. The erase also invalidates the iterator.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            // Two 10 by 10 squares 20 pixels apart in a row have a 40 by 10 union: 400 - 200 = 200
            // extra pixels, so they merge.
            if (SDL_HasIntersection(&*it, &rect) || MergeCost(*it, rect) <= kMergeSlack) {
                rect = Union(*it, rect);
                rects_.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(rect);
    if (rects_.size() > kMostRects) MergeClosestPair();
}

void DirtyRegion::MergeClosestPair() {
    std::size_t bestA = 0, bestB = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t a = 0; a < rects_.size(); ++a) {
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            if (const long long cost = MergeCost(rects_[a], rects_[b]); cost < best) best = cost, bestA = a, bestB = b;
        }
    }
    const SDL_Rect merged = Union(rects_[bestA], rects_[bestB]);
    // bestB is always the larger index, so erasing it first leaves bestA valid.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    // The union may overlap other rectangles, so it goes through Insert again. Two were removed,
    // so the list cannot exceed the limit a second time.
    Insert(merged);
}

long long DirtyRegion::area() const {
    long long total = 0;
    for (const SDL_Rect& r : rects_) total += Area(r);
    return total;
}

}  // namespace engine
