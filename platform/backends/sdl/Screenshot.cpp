/*
 * Makes PNG pictures by two routes that end in the same writer: a scene is drawn by a software
 * renderer into a new surface, or the pixels a live renderer holds are read back into one. Either
 * way the surface has the same pixel format. A step that fails logs its own line and ends the
 * route with null or false.
 */
#include "platform/backends/sdl/Screenshot.h"

#include "platform/backends/sdl/Letterbox.h"
#include "platform/backends/sdl/PngFile.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

SurfacePtr NewSurface(int width, int height) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat));
    if (!surface) Log::Error("Cannot make a {0}x{1} picture: {2}", width, height, SDL_GetError());
    return surface;
}

bool WriteScreenshot(SDL_Surface* surface, const std::filesystem::path& file) {
    if (std::string error; !engine::SavePng(surface, file, error)) {
        Log::Error("Cannot write the screenshot {0}: {1}", file.string(), error);
        return false;
    }
    Log::Info("Screenshot written to {0}", file.string());
    return true;
}

}  // namespace

SurfacePtr RenderSceneToSurface(const Scene& scene) {
    SurfacePtr surface = NewSurface(Screen::windowWidth(), Screen::windowHeight());
    if (!surface) return nullptr;
    // Goes at the end of this function, while the pixels it drew into live on in the returned
    // surface.
    const RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        Log::Error("Cannot draw into a picture: {0}", SDL_GetError());
        return nullptr;
    }
    UseDrawingArea(renderer.get(), Screen::area());
    // The temporary SceneRenderer is gone when this statement ends, before the renderer its
    // textures belong to.
    SceneRenderer(renderer.get()).Draw(scene);
    PaintLetterbox(renderer.get(), Screen::area());
    return surface;
}

bool SaveHeadlessScreenshot(const Scene& scene, const std::filesystem::path& file) {
    const SurfacePtr surface = RenderSceneToSurface(scene);
    return surface && WriteScreenshot(surface.get(), file);
}

bool SaveRendererScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        Log::Error("Cannot read the window's size: {0}", SDL_GetError());
        return false;
    }
    const SurfacePtr surface = NewSurface(width, height);
    if (!surface) return false;
    // A null rectangle means the current viewport, not the whole output, so a caller that narrowed
    // the viewport resets it first, as SdlBackend::Window::SaveScreenshot does.
    if (SDL_RenderReadPixels(renderer, nullptr, kFormat, surface->pixels, surface->pitch) != 0) {
        Log::Error("Cannot read the window's picture: {0}", SDL_GetError());
        return false;
    }
    return WriteScreenshot(surface.get(), file);
}

}  // namespace engine
