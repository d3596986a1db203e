#pragma once
// Where a prepared frame differs from the one drawn last, marked as the dirty region to draw again.
//
// Drawers usually keep their place in the drawing order from frame to frame; the run that matches at the
// front and the run that matches at the back are compared drawer by drawer, and whatever lies between
// them (drawers that came, went or moved in the order) is dirty where it was and where it is.
#include <cstddef>
#include <cstdint>

#include "platform/backends/sdl/DirtyRegion.h"
#include "platform/backends/sdl/SceneFrame.h"

namespace engine {

class FrameChanges {
public:
    // `keptLine`: the line whose picture under its end is kept.
    FrameChanges(const SceneFrame& drawn, const SceneFrame& next, uint64_t keptLine, DirtyRegion& dirty)
        : drawn_(drawn), next_(next), keptLine_(keptLine), dirty_(dirty) {}

    // Marks the changes, then grows the region over every picture SDL copies scaled that it cuts. Returns
    // the first of the prepared items that differs from the drawn ones (SIZE_MAX: none).
    std::size_t Mark();

private:
    void MarkMatched(const FrameItem& before, const FrameItem& now);
    bool SameLook(const FrameItem& before, const FrameItem& now) const;
    void KeepScaledCopiesWhole();

    const SceneFrame& drawn_;
    const SceneFrame& next_;
    uint64_t keptLine_;
    DirtyRegion& dirty_;
    std::size_t firstChanged_ = SIZE_MAX;
};

}  // namespace engine
