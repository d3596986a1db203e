#pragma once
// Sprite pictures as textures of one renderer, decoded once from their PNG files.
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

    // A ref without a texture (and one error line) when the file does not decode.
    TextureRef Get(const Sprite& sprite);

private:
    struct Entry {
        TexturePtr texture;
        uint64_t serial = 0;
    };
    SDL_Renderer* renderer_;
    std::map<std::filesystem::path, Entry> textures_;
};

}  // namespace engine
