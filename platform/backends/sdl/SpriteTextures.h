#pragma once
// Sprite pictures as textures of one renderer, decoded once from their PNG files. Once the pictures kept
// pass a budget, those no frame drew are let go, so the pictures of levels played before do not pile up.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>

#include "platform/backends/sdl/DrawList.h"
#include "platform/backends/sdl/SdlHandles.h"
#include "platform/engine/Sprite.h"

namespace engine {

// A serial for a texture just made; never 0, never repeated.
uint64_t NextTextureSerial();

class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    static constexpr std::size_t kKeptBytes = 3u << 20;

    // A ref without a texture (and one error line) when the file does not decode.
    TextureRef Get(const Sprite& sprite);
    // Once the pictures kept pass kKeptBytes, drops those no frame has asked for since the last call.
    void EndFrame();

private:
    struct Entry {
        TexturePtr texture;
        uint64_t serial = 0;
        std::size_t bytes = 0;
        bool used = true;
    };
    SDL_Renderer* renderer_;
    std::map<std::filesystem::path, Entry> textures_;
    std::size_t keptBytes_ = 0;
};

}  // namespace engine
