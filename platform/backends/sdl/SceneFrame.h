#pragma once
// A frame of the scene as the renderer draws it: each drawer's picture, in drawing order, over the main
// camera's background.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/backends/sdl/DrawList.h"
#include "platform/backends/sdl/PolylineMesh.h"
#include "platform/engine/Math.h"

namespace engine {

// A colour as the frame's vertices carry it.
inline SDL_Color ToSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// One drawer's picture this frame: fans of output vertices with a texture, or a line's mesh.
struct FrameItem {
    uint64_t id = 0;  // the drawer; a line's serial, so a new line is never taken for an old one
    TextureRef texture;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    std::size_t fanSize = 0;      // vertices per fan
    PolylineMesh* mesh = nullptr;  // a line
    // An upright picture drawn at another size than its own: SDL copies it scaled, and a scaled copy
    // cut by the clip samples the picture differently, so it is redrawn whole or not at all.
    bool scaledCopy = false;
    PixelBox box;
    PolylineMesh::Change changed;  // a line: what changed in its mesh since the last frame
};

struct SceneFrame {
    std::vector<FrameItem> items;
    std::vector<SDL_Vertex> vertices;
    SDL_Color background = {0, 0, 0, 255};
    int width = 0;
    int height = 0;
};

}  // namespace engine
