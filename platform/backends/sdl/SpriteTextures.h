#pragma once
// Sprite pictures as textures of one renderer, decoded once from their PNG files.
//
// A picture drawn at another size than its own is drawn from a copy resampled to that size: shrunk by
// nearest sampling it would lose pixels and show jagged, faceted edges, and a copy at its drawn size is
// copied pixel for pixel, the same whether the frame redraws all of it or a part. A picture is kept at
// the sizes the last frame drew it at; pictures no frame draws stay within a budget, and make room for
// new ones, so earlier levels' pictures do not pile up.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "platform/backends/sdl/DrawList.h"
#include "platform/backends/sdl/SdlHandles.h"
#include "platform/engine/Sprite.h"

namespace engine {

// A serial for a texture just made; never 0, never repeated.
uint64_t NextTextureSerial();

// `source` (RGBA32) resampled to width × height, by area averaging where it shrinks and by interpolation
// where it grows, with premultiplied alpha so that transparent pixels lend no colour to the edge. Null
// when a surface cannot be made.
SurfacePtr AreaResample(SDL_Surface* source, int width, int height);
// The same, handing each row of the copy (RGBA32, width × 4 bytes) to `row` as it is made, top down.
void AreaResampleRows(SDL_Surface* source, int width, int height, const std::function<void(int y, const Uint8* row)>& row);

class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    static constexpr std::size_t kKeptBytes = 1u << 20;

    // A ref without a texture (and one error line) when the file does not decode.
    TextureRef Get(const Sprite& sprite);
    // The picture for drawing at about `width` × `height` output pixels.
    TextureRef Get(const Sprite& sprite, float width, float height);
    // Ends a frame: drops the sizes of a picture that this frame drew at another size, and, once many
    // pictures or more than kKeptBytes are kept, every picture this frame did not draw.
    void EndFrame();
    // Of the pictures and copies kept.
    std::size_t keptBytes() const { return keptBytes_; }

private:
    struct Entry {
        TexturePtr texture;
        uint64_t serial = 0;
        int width = 0;
        int height = 0;
        uint64_t lastDrawn = 0;  // frame
        std::size_t Bytes() const { return texture ? static_cast<std::size_t>(width) * height * 4 : 0; }
    };
    // The picture's file and the copy's size; 0 × 0 for the picture at its own size. A file's entries
    // sort together.
    using Key = std::tuple<std::filesystem::path, int, int>;

    Entry& Original(const Sprite& sprite);
    Entry Resample(const Sprite& sprite, int width, int height);
    void LetGoOfTheLastSize(const std::filesystem::path& file);
    void MakeRoom(std::size_t bytes);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> kept_;
    std::size_t keptBytes_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace engine
