#pragma once
// Pictures of the game as PNG files: the window's last frame, or — without a display — the scene drawn
// by SDL's software renderer into a surface of the window's size, the game in its drawing area (SaveHeadlessScreenshot, beside the backend).
#include <filesystem>

#include <SDL.h>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlHandles.h"

namespace engine {

class Scene;

// The scene drawn into a new RGBA surface of the window's size (Screen::area, bars beside it); null (with an error line) on failure.
SurfacePtr RenderSceneToSurface(const Scene& scene);
// What the renderer's target holds now (before it is presented) as a PNG.
bool SaveRendererScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file);

}  // namespace engine
