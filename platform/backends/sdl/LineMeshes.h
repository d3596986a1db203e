#pragma once
// The meshes of the scene's lines, kept from frame to frame while a line's look stays: positions that are
// as they were keep their pieces, and only what came after them is built again. A line whose width or
// colour runs from one value to another changes all along with every position, so it is built anew
// whenever its positions change. A line that a frame does not draw is forgotten.
#include <cstdint>
#include <unordered_map>

#include "platform/backends/sdl/PolylineMesh.h"
#include "platform/backends/sdl/SceneFrame.h"
#include "platform/backends/sdl/WorldView.h"

namespace engine {

class LineRenderer;

class LineMeshes {
public:
    // Before the frame's first line.
    void BeginFrame();
    // The line's picture this frame, its mesh brought up to date; the mesh stays until EndFrame forgets it.
    FrameItem Add(const LineRenderer& line, const WorldView& view);
    // Forgets the lines not added since BeginFrame.
    void EndFrame();

private:
    // What a line's mesh was built from; a change of any of it rebuilds the mesh.
    struct Look {
        float matrix[6];  // positions to output pixels
        float radius;
        uint32_t color;  // r, g, b, a
        bool operator==(const Look&) const = default;
    };
    struct Line {
        PolylineMesh mesh;
        Look look{};
        uint64_t revision = 0;
        bool seen = false;
    };

    std::unordered_map<uint64_t, Line> lines_;  // by the line's serial
};

}  // namespace engine
