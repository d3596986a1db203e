/*
 * Gives each line a FrameItem backed by a mesh that survives between frames. Add cuts the stored
 * mesh back to the first position that changed, or clears it when the look did, and appends the
 * rest. It must run between BeginFrame, which unmarks the lines, and EndFrame, which erases those
 * still unmarked along with the meshes their items point to.
 */
#include "platform/backends/sdl/LineMeshes.h"

#include <algorithm>
#include <vector>

#include "platform/engine/LineRenderer.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

uint32_t Packed(SDL_Color c) { return uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a; }

}  // namespace

void LineMeshes::BeginFrame() {
    for (auto& [serial, state] : lines_) state.seen = false;
}

void LineMeshes::EndFrame() {
    std::erase_if(lines_, [](const auto& entry) { return !entry.second.seen; });
}

FrameItem LineMeshes::Add(const LineRenderer& line, const WorldView& view) {
    Line& state = lines_[line.serial()];
    state.seen = true;
    auto toPixels = [&](Vector3 local) { return view(line.useWorldSpace ? local : line.transform().TransformPoint(local)); };
    // Three mapped points give the whole affine map: with the origin at (100, 50) and (1, 0) at
    // (120, 50), x = 2 lands at 140.
    const SDL_FPoint origin = toPixels({0.0f, 0.0f});
    const SDL_FPoint alongX = toPixels({1.0f, 0.0f});
    const SDL_FPoint alongY = toPixels({0.0f, 1.0f});
    const float radiusPerWidth = view.pixelsPerUnit() * 0.5f;
    Look look{{origin.x, origin.y, alongX.x - origin.x, alongX.y - origin.y, alongY.x - origin.x, alongY.y - origin.y},
              line.WidthAt(0.0f) * radiusPerWidth, Packed(ToSdl(line.ColorAt(0.0f)))};
    const bool uniform = line.startWidth == line.endWidth && line.startColor == line.endColor;
    // With differing ends, t depends on the count: point 2 of 5 has t = 0.5, but 0.4 once a sixth
    // is added.
    if (!(look == state.look) || (!uniform && line.revision() != state.revision)) {
        state.mesh.Clear();
        state.look = look;
    } else {
        state.mesh.Truncate(line.FirstChangedSince(state.revision));
    }
    const std::vector<Vector3>& positions = line.positions();
    const int count = line.positionCount();
    for (int i = state.mesh.pointCount(); i < count; ++i) {
        const Vector3 p = positions[static_cast<std::size_t>(i)];
        const SDL_FPoint at = {look.matrix[0] + look.matrix[2] * p.x + look.matrix[4] * p.y,
                               look.matrix[1] + look.matrix[3] * p.x + look.matrix[5] * p.y};
        if (uniform) {
            state.mesh.Append({at, look.radius, ToSdl(line.ColorAt(0.0f))});
        } else {
            // The max keeps a single point from dividing by zero.
            const float t = static_cast<float>(i) / static_cast<float>(std::max(count - 1, 1));
            state.mesh.Append({at, line.WidthAt(t) * radiusPerWidth, ToSdl(line.ColorAt(t))});
        }
    }
    state.revision = line.revision();
    FrameItem item;
    item.id = line.serial();
    item.mesh = &state.mesh;
    // Taken before bounds(), because TakeChanged rebuilds a stale end cap and the box would
    // otherwise hold the old one.
    item.changed = state.mesh.TakeChanged();
    item.box = state.mesh.bounds();
    return item;
}

}  // namespace engine
