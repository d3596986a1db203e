#include "platform/backends/sdl/SpriteTextures.h"

#include <SDL_image.h>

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
        entry.texture.reset(IMG_LoadTexture(renderer_, sprite.file.string().c_str()));
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            entry.serial = NextTextureSerial();
        } else {
            Log::Error("Cannot decode the sprite {0}: {1}", sprite.resourcePath, IMG_GetError());
        }
        found = textures_.emplace(sprite.file, std::move(entry)).first;
    }
    return {found->second.texture.get(), found->second.serial};
}

}  // namespace engine
