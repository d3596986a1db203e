#pragma once
// Sprite pictures as textures of one renderer, decoded once from their PNG files.
//
// A picture drawn at another size than its own is drawn from a copy resampled to that size: shrunk by
// nearest sampling it would lose pixels and show jagged, faceted edges, and a copy at its drawn size is
// copied pixel for pixel, the same whether the frame redraws all of it or a part. The copies are kept
// while frames ask for them. Once the pictures and copies kept pass a budget, those no frame drew are
// let go, so earlier levels' pictures do not pile up.
#include <cstddef>
#include <cstdint>
#include <filesystem>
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

class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    static constexpr std::size_t kKeptBytes = 3u << 20;

    // A ref without a texture (and one error line) when the file does not decode.
    TextureRef Get(const Sprite& sprite);
    // The picture for drawing at about `width` × `height` output pixels.
    TextureRef Get(const Sprite& sprite, float width, float height);
    // Once many copies, or more than kKeptBytes of pictures, are kept, drops those no frame has asked for
    // since the last call.
    void EndFrame();

private:
    struct Entry {
        TexturePtr texture;
        uint64_t serial = 0;
        int width = 0;
        int height = 0;
        bool used = true;
        std::size_t Bytes() const { return texture ? static_cast<std::size_t>(width) * height * 4 : 0; }
    };
    struct Resampled {
        Entry entry;
        bool used = true;
    };
    using ResampledKey = std::tuple<std::filesystem::path, int, int>;

    Entry& Original(const Sprite& sprite);
    Entry Resample(const Sprite& sprite, int width, int height);

    SDL_Renderer* renderer_;
    std::map<std::filesystem::path, Entry> textures_;
    std::map<ResampledKey, Resampled> resampled_;
    std::size_t keptBytes_ = 0;  // of the originals and the copies
};

}  // namespace engine
