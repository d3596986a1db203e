/*
 * Finds what must be redrawn by pairing the items of two frames by id, from the front and then
 * from the back. Each pair adds its changed pixels to the shared dirty region and may lower
 * firstChanged_; the unpaired middle follows, and last the region is grown over scaled pictures.
 * Neither result is reset here, so an object serves one Mark.
 */
#include "platform/backends/sdl/FrameChanges.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

std::size_t FrameChanges::Mark() {
    const std::vector<FrameItem>& before = drawn_.items;
    const std::vector<FrameItem>& now = next_.items;
    const std::size_t common = std::min(before.size(), now.size());
    std::size_t front = 0;
    while (front < common && before[front].id == now[front].id) {
        MarkMatched(before[front], now[front]);
        ++front;
    }
    std::size_t back = 0;
    // The bound keeps an item paired at the front from being paired again. Drawn A B C D against
    // next A C D gives front 1 and back 2, which leaves only B, dirty where it was.
    while (back < common - front && before[before.size() - 1 - back].id == now[now.size() - 1 - back].id) {
        MarkMatched(before[before.size() - 1 - back], now[now.size() - 1 - back]);
        ++back;
    }
    for (std::size_t i = front; i + back < before.size(); ++i) dirty_.Add(before[i].box);
    for (std::size_t i = front; i + back < now.size(); ++i) dirty_.Add(now[i].box);
    // When only the last drawn items went, front equals the number of prepared items, so the
    // result can be one past the end.
    if (front + back < before.size() || front + back < now.size()) firstChanged_ = std::min(firstChanged_, front);
    KeepScaledCopiesWhole();
    return firstChanged_;
}

void FrameChanges::MarkMatched(const FrameItem& before, const FrameItem& now) {
    // Works only on a reference into next_.items; a copy would give a meaningless index.
    const auto index = static_cast<std::size_t>(&now - next_.items.data());
    // A mesh reports its own changes, including where removed pieces were, so the old box is not
    // needed.
    if (now.mesh) {
        dirty_.Add(now.changed.box);
        // The line kept under its end may grow; it is checked on its own.
        if (!now.changed.box.empty() && now.id != keptLine_) firstChanged_ = std::min(firstChanged_, index);
    } else if (!SameLook(before, now)) {
        dirty_.Add(before.box);
        dirty_.Add(now.box);
        firstChanged_ = std::min(firstChanged_, index);
    }
}

bool FrameChanges::SameLook(const FrameItem& before, const FrameItem& now) const {
    // The counts are compared first, so memcmp reads the same length within both items.
    return before.texture.serial == now.texture.serial && before.vertexCount == now.vertexCount &&
           before.fanSize == now.fanSize &&
           std::memcmp(drawn_.vertices.data() + before.firstVertex, next_.vertices.data() + now.firstVertex,
                       now.vertexCount * sizeof(SDL_Vertex)) == 0;
}

void FrameChanges::KeepScaledCopiesWhole() {
    constexpr int kMostPasses = 8;  // each pass may grow a rectangle over further pictures
    for (int pass = 0; pass < kMostPasses && !dirty_.empty() && !dirty_.whole(); ++pass) {
        bool grown = false;
        for (const FrameItem& item : next_.items) {
            if (!item.scaledCopy || dirty_.Covers(item.box)) continue;
            const auto rects = dirty_.rects();
            if (std::none_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) { return item.box.Touches(r); })) continue;
            dirty_.Add(item.box);
            grown = true;
        }
        if (!grown) return;
    }
    // Still growing after the last pass: the whole output cuts no picture, so it ends the search.
    if (!dirty_.empty()) dirty_.AddAll();
}

}  // namespace engine
