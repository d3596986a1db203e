#include "platform/backends/sdl/SpriteTextures.h"

#include "platform/backends/sdl/PngFile.h"
#include "platform/engine/Log.h"

namespace engine {

uint64_t NextTextureSerial() {
    static uint64_t last = 0;
    return ++last;
}

TextureRef SpriteTextures::Get(const Sprite& sprite) {
    auto found = textures_.find(sprite.file);
    if (found == textures_.end()) {
        Entry entry;
        std::string error;
        if (const SurfacePtr picture = LoadPng(sprite.file, error)) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, picture.get()));
            if (!entry.texture) error = SDL_GetError();
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            entry.serial = NextTextureSerial();
        } else {
            Log::Error("Cannot decode the sprite {0}: {1}", sprite.resourcePath, error);
        }
        found = textures_.emplace(sprite.file, std::move(entry)).first;
    }
    return {found->second.texture.get(), found->second.serial};
}

}  // namespace engine
