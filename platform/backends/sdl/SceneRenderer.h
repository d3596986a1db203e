#pragma once
// Draws what a scene shows onto an SDL renderer: the main camera's background, the world drawers
// (sprites, polylines, particles) by sorting layer and order, then the interface canvases by their
// sorting order. Works on any renderer: a window's, or a software one drawing into a surface.
//
// The target keeps the last picture, and a frame redraws only where it changed. Every frame each drawer
// is turned into its few output vertices (a line: into the mesh it keeps, grown by what its positions
// added) and compared with the frame drawn last; what came, went or moved marks its boxes, old and new,
// as the dirty region, and only that is drawn again, clipped, from the background up. A frame with
// nothing dirty draws nothing.
//
// The output is taken to be Screen's size, as the camera and the canvases measure it; the owner keeps
// Screen set to the renderer's output size.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/backends/sdl/DirtyRegion.h"
#include "platform/backends/sdl/DrawList.h"
#include "platform/backends/sdl/PolylineMesh.h"
#include "platform/backends/sdl/SpriteTextures.h"
#include "platform/backends/sdl/TextTextures.h"
#include "platform/engine/Canvas.h"

namespace engine {

class Image;
class LineRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class Text;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);

    // Looks at the scene as it stands and adds where its picture differs from the one drawn last to the
    // dirty region (all of it after Invalidate, or before anything was drawn).
    const DirtyRegion& Prepare(const Scene& scene);
    // Redraws the dirty region of the prepared picture onto the target, which must still hold the picture
    // drawn last; the region is then clean.
    void Render();
    // The target lost its picture (a new window surface, an exposed window): the next frame draws it all.
    void Invalidate() { invalid_ = true; }
    // The whole picture afresh.
    void Draw(const Scene& scene) {
        Invalidate();
        Prepare(scene);
        Render();
    }

    const DirtyRegion& dirty() const { return dirty_; }
    // What the last Render handed to the renderer.
    int drawnTriangles() const { return drawnTriangles_; }

private:
    struct WorldView;  // world points to output pixels, as the camera sees them

    // One drawer's picture this frame: fans of output vertices with a texture, or a line's mesh.
    struct Item {
        uint64_t id = 0;  // the drawer; a line's serial, so a new line is never taken for an old one
        TextureRef texture;
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        std::size_t fanSize = 0;      // vertices per fan
        PolylineMesh* mesh = nullptr;  // a line
        PixelBox box;
        PixelBox changed;  // a line: where its mesh changed since the last frame
    };
    struct Frame {
        std::vector<Item> items;
        std::vector<SDL_Vertex> vertices;
        SDL_Color background = {0, 0, 0, 255};
        int width = 0;
        int height = 0;
    };
    // What a line's mesh was built from; a change of any of it rebuilds the mesh.
    struct LineLook {
        float matrix[6];  // positions to output pixels
        float radius;
        uint32_t color;  // r, g, b, a
        bool operator==(const LineLook&) const = default;
    };
    struct LineState {
        PolylineMesh mesh;
        LineLook look{};
        uint64_t revision = 0;
        bool seen = false;
    };

    void AddWorld(const Scene& scene, const WorldView& view);
    void AddSprite(const SpriteRenderer& sprite, const WorldView& view);
    void AddLine(const LineRenderer& line, const WorldView& view);
    void AddParticles(const ParticleSystem& particles, const WorldView& view);
    void AddInterface(const Scene& scene);
    void AddImage(const Image& image, const Canvas::DrawItem& item);
    void AddText(const Text& text, const Canvas::DrawItem& item);
    void AddFans(const void* source, TextureRef texture, const SDL_Vertex* vertices, std::size_t count, std::size_t fanSize);
    void ForgetUnseenLines();
    void MarkChanges();
    void MarkMatched(const Item& before, const Item& now);
    bool SameLook(const Item& before, const Item& now) const;
    void AddToList(DrawList& list, const Item& item, const SDL_Rect* clip) const;
    SDL_FPoint FromScreen(Vector2 screen) const { return {screen.x, outputHeight_ - screen.y}; }

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextTextures texts_;
    std::unordered_map<uint64_t, LineState> lines_;
    Frame drawn_;  // on the target
    Frame next_;   // prepared
    DirtyRegion dirty_;
    DrawList list_;
    float outputHeight_ = 0.0f;
    bool invalid_ = true;
    int drawnTriangles_ = 0;
};

}  // namespace engine
