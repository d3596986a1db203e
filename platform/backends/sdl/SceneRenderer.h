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
// While a line grows, the picture under its end is kept too, in a texture of the target's format: the
// background, every drawer before the line and the line's finished chunks, each drawn into it once. A
// frame copies its dirty rectangles from there and draws only the line's last chunk and what lies above
// it, so its cost does not grow with the line. Anything that changes under the line rebuilds the texture
// once nothing under it has changed for a frame. The texture holds only the line's box and a margin
// around it (it is made larger as the line grows) and goes when the line does.
//
// The output is taken to be Screen's size, as the camera and the canvases measure it; the owner keeps
// Screen set to the renderer's output size.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/backends/sdl/DirtyRegion.h"
#include "platform/backends/sdl/DrawList.h"
#include "platform/backends/sdl/LineMeshes.h"
#include "platform/backends/sdl/PolylineMesh.h"
#include "platform/backends/sdl/SceneFrame.h"
#include "platform/backends/sdl/SpriteTextures.h"
#include "platform/backends/sdl/TextTextures.h"
#include "platform/engine/Canvas.h"

namespace engine {

class Image;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class Text;

class SceneRenderer {
public:
    // `targetFormat`: the pixel format of what the renderer draws into; unknown: no picture is kept under
    // a growing line.
    explicit SceneRenderer(SDL_Renderer* renderer, Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN);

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
    // The last Render drew over the picture kept under a growing line.
    bool drewOverKeptLine() const { return underlay_.valid; }
    // Output pixels of the picture kept under a growing line; 0 when none is kept.
    long long keptUnderLineArea() const {
        return underlay_.texture ? static_cast<long long>(underlay_.area.w) * underlay_.area.h : 0;
    }

private:
    // The picture under a growing line, as far around it as the line reaches.
    struct Underlay {
        TexturePtr texture;
        SDL_Rect area{};  // output pixels the texture holds
        bool valid = false;
        uint64_t line = 0;       // the line's id
        std::size_t index = 0;   // its place among the frame's items
        std::size_t chunks = 0;  // of its chunks drawn in
    };

    void AddWorld(const Scene& scene, const WorldView& view);
    void AddSprite(const SpriteRenderer& sprite, const WorldView& view);
    void AddParticles(const ParticleSystem& particles, const WorldView& view);
    void AddInterface(const Scene& scene);
    void AddImage(const Image& image, const Canvas::DrawItem& item);
    void AddText(const Text& text, const Canvas::DrawItem& item);
    void AddFans(const void* source, TextureRef texture, const SDL_Vertex* vertices, std::size_t count, std::size_t fanSize);
    void AddToList(DrawList& list, const FrameItem& item, const SDL_Rect* clip) const;
    void KeepUnderlay();
    bool UnderlayStillHolds() const;
    void DrawIntoUnderlay(std::size_t items, bool fromBackground, const PolylineMesh& mesh, std::size_t fromChunk,
                          std::size_t toChunk);
    void RenderRect(const SDL_Rect& rect, bool whole);
    void RenderFromBackground(const SDL_Rect& rect, const SDL_Rect* clip);
    void RenderOverUnderlay(const SDL_Rect& rect, const SDL_Rect* clip);
    SDL_Rect UnderlayExtent(const FrameItem& line) const;
    SDL_FPoint FromScreen(Vector2 screen) const { return {screen.x, outputHeight_ - screen.y}; }

    SDL_Renderer* renderer_;
    Uint32 targetFormat_;
    SpriteTextures sprites_;
    TextTextures texts_;
    LineMeshes lines_;
    SceneFrame drawn_;  // on the target
    SceneFrame next_;   // prepared
    DirtyRegion dirty_;
    std::size_t firstChanged_ = 0;  // the first of the prepared items that differs from the drawn ones
    Underlay underlay_;
    DrawList list_;
    float outputHeight_ = 0.0f;
    bool invalid_ = true;
    int drawnTriangles_ = 0;
};

}  // namespace engine
