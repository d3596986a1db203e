#include "platform/backends/sdl/PngFile.h"

#include <cstring>

// The decoder and encoder are compiled here, for PNG only.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE_FALLBACK
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {
namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;  // byte order R, G, B, A, as stb reads and writes them
constexpr int kRgba = 4;

struct PixelsFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

SurfacePtr LoadPng(const std::filesystem::path& file, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, PixelsFree> pixels(stbi_load(file.string().c_str(), &width, &height, &channels, kRgba));
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot read the file";
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat));
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    const auto row = static_cast<std::size_t>(width) * kRgba;
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    pixels.get() + static_cast<std::size_t>(y) * row, row);
    }
    return surface;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    SurfacePtr converted;
    if (surface->format->format != kFormat) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, kFormat, 0));
        if (!converted) {
            error = SDL_GetError();
            return false;
        }
        surface = converted.get();
    }
    if (stbi_write_png(file.string().c_str(), surface->w, surface->h, kRgba, surface->pixels, surface->pitch) == 0) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine
