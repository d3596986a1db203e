/*
 * Moves pixels between PNG files and SDL surfaces through libpng's simplified API, with RGBA32 as
 * the common layout. Failures of either library come back as text in the error argument.
 */
#include "platform/backends/sdl/PngFile.h"

#include <png.h>

namespace engine {
namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;  // byte order R, G, B, A: libpng's PNG_FORMAT_RGBA

// libpng's simplified reader frees what it allocated when it fails or finishes; this covers the paths
// that return early.
struct ImageReader {
    png_image image{};
    // libpng rejects an image whose version is not set before the first call.
    ImageReader() { image.version = PNG_IMAGE_VERSION; }
    ~ImageReader() { png_image_free(&image); }
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;
};

}  // namespace

SurfacePtr LoadPng(const std::filesystem::path& file, std::string& error) {
    ImageReader reader;
    png_image& image = reader.image;
    // This reads only the header, which gives the size the surface needs.
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) {
        // The message lives inside the image, so it is copied out before the reader is destroyed.
        error = image.message;
        return nullptr;
    }
    // Set between the two read calls, this makes libpng convert whatever the file holds to RGBA.
    image.format = PNG_FORMAT_RGBA;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                      32, kFormat));
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    // The surface's pitch is passed as the row stride, so any padding between rows is respected.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = image.message;
        return nullptr;
    }
    return surface;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    // Owns the converted copy until the function returns, as surface may point to it below; the
    // caller's surface stays unchanged.
    SurfacePtr converted;
    if (surface->format->format != kFormat) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, kFormat, 0));
        if (!converted) {
            error = SDL_GetError();
            return false;
        }
        surface = converted.get();
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->w);
    image.height = static_cast<png_uint_32>(surface->h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.string().c_str(), 0, surface->pixels, surface->pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace engine
