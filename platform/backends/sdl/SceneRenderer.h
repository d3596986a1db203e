#pragma once
// Draws what a scene shows onto an SDL renderer: the main camera's background, the world drawers
// (sprites, polylines, particles) by sorting layer and order, then the interface canvases by their
// sorting order. Works on any renderer: a window's, or a software one drawing into a surface.
//
// The output is taken to be Screen's size, as the camera and the canvases measure it; the owner keeps
// Screen set to the renderer's output size.
#include <cstdint>

#include <SDL.h>

#include "platform/backends/sdl/DrawList.h"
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

    // Builds the draw calls for the scene as it stands; returns the picture's fingerprint, so a caller
    // can skip drawing a frame that would look the same as the last.
    uint64_t Prepare(const Scene& scene);
    // Draws the prepared picture onto the renderer's target.
    void Render() const { list_.Render(renderer_); }
    void Draw(const Scene& scene) {
        Prepare(scene);
        Render();
    }

    const DrawList& drawList() const { return list_; }

private:
    struct WorldView;  // world points to output pixels, as the camera sees them

    void AddWorld(const Scene& scene, const WorldView& view);
    void AddSprite(const SpriteRenderer& sprite, const WorldView& view);
    void AddLine(const LineRenderer& line, const WorldView& view);
    void AddParticles(const ParticleSystem& particles, const WorldView& view);
    void AddInterface(const Scene& scene);
    void AddImage(const Image& image, const Canvas::DrawItem& item);
    void AddText(const Text& text, const Canvas::DrawItem& item);
    SDL_FPoint FromScreen(Vector2 screen) const { return {screen.x, outputHeight_ - screen.y}; }

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextTextures texts_;
    DrawList list_;
    float outputHeight_ = 0.0f;
};

}  // namespace engine
