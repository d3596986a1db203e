#pragma once
// PNG pictures read into and written from SDL surfaces through libpng, which is all the game's pictures
// need (a general image library would load a dozen other formats' decoders at every start).
#include <filesystem>
#include <string>

#include "platform/backends/sdl/SdlHandles.h"

namespace engine {

// An RGBA32 surface of the file, or null with the reason in error.
SurfacePtr LoadPng(const std::filesystem::path& file, std::string& error);

// Writes the surface (any pixel format) as an RGBA PNG; false with the reason in error.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace engine
