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
            int width = 0;
            int height = 0;
            SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &width, &height);
            entry.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
            keptBytes_ += entry.bytes;
        } else {
            Log::Error("Cannot decode the sprite {0}: {1}", sprite.resourcePath, error);
        }
        found = textures_.emplace(sprite.file, std::move(entry)).first;
    }
    found->second.used = true;
    return {found->second.texture.get(), found->second.serial};
}

void SpriteTextures::EndFrame() {
    const bool large = keptBytes_ > kKeptBytes;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (large && !it->second.used) {
            keptBytes_ -= it->second.bytes;
            it = textures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
