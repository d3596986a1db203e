#pragma once
// A frame of the scene as the renderer draws it: each drawer's picture, in drawing order, over the main
// camera's background.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/backends/sdl/DrawList.h"
#include "platform/backends/sdl/PolylineMesh.h"

namespace engine {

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
