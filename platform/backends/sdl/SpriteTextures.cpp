#include "platform/backends/sdl/SpriteTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/backends/sdl/PngFile.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

constexpr int kLargestResampled = 2048;  // pixels a side, of the picture and of the copy
constexpr std::size_t kKeptCopies = 64;

// Weights of the source pixels that make each output pixel along one axis. Shrinking, the output pixel
// is the average of the source under it, [i × ratio, (i + 1) × ratio); growing, it is interpolated
// between the two source pixels nearest its centre.
struct Footprint {
    int first;
    std::vector<float> weights;
};

std::vector<Footprint> Footprints(int from, int to) {
    const double ratio = static_cast<double>(from) / to;
    std::vector<Footprint> footprints(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        Footprint& f = footprints[static_cast<std::size_t>(i)];
        if (ratio < 1.0) {
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            f.first = std::min(static_cast<int>(std::floor(centre)), std::max(from - 2, 0));
            const auto along = static_cast<float>(centre - f.first);
            f.weights = from > 1 ? std::vector<float>{1.0f - along, along} : std::vector<float>{1.0f};
            continue;
        }
        const double begin = i * ratio, end = (i + 1) * ratio;
        f.first = static_cast<int>(std::floor(begin));
        for (int s = f.first; s < std::min(from, static_cast<int>(std::ceil(end))); ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            f.weights.push_back(static_cast<float>(covered / ratio));
        }
    }
    return footprints;
}

// A byte's share of full intensity, b / 255, by table: the same value the division gives.
const std::array<float, 256>& UnitShares() {
    static const std::array<float, 256> shares = [] {
        std::array<float, 256> table{};
        for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = static_cast<float>(b) / 255.0f;
        return table;
    }();
    return shares;
}

// std::lround(std::clamp(x, 0, 255)) without the library call: for 0 <= x <= 255 the fraction x - ⌊x⌋ is
// exact, so a half rounds away from zero as lround does.
Uint8 RoundToByte(float x) {
    const float clamped = std::clamp(x, 0.0f, 255.0f);
    const auto whole = static_cast<int>(clamped);
    return static_cast<Uint8>(clamped - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

}  // namespace

uint64_t NextTextureSerial() {
    static uint64_t last = 0;
    return ++last;
}

SurfacePtr AreaResample(SDL_Surface* source, int width, int height) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    const int w = source->w, h = source->h;
    // Premultiplied, in floats, rows first: a row of w source pixels becomes `width` pixels.
    std::vector<float> rows(static_cast<std::size_t>(h) * width * 4, 0.0f);
    const std::vector<Footprint> across = Footprints(w, width);
    const std::array<float, 256>& share = UnitShares();
    for (int y = 0; y < h; ++y) {
        const auto* in = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
        for (int x = 0; x < width; ++x) {
            const Footprint& f = across[static_cast<std::size_t>(x)];
            float* o = &rows[(static_cast<std::size_t>(y) * width + x) * 4];
            for (std::size_t k = 0; k < f.weights.size(); ++k) {
                const Uint8* p = in + (f.first + static_cast<int>(k)) * 4;
                if (p[3] == 0) continue;  // adds nothing (pictures are mostly clear around their shape)
                const float a = share[p[3]] * f.weights[k];
                o[0] += p[0] * a, o[1] += p[1] * a, o[2] += p[2] * a, o[3] += a;
            }
        }
    }
    const std::vector<Footprint> down = Footprints(h, height);
    for (int y = 0; y < height; ++y) {
        const Footprint& f = down[static_cast<std::size_t>(y)];
        auto* line = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (std::size_t k = 0; k < f.weights.size(); ++k) {
                const float* p = &rows[(static_cast<std::size_t>(f.first + static_cast<int>(k)) * width + x) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * f.weights[k];
            }
            const float alpha = std::clamp(sum[3], 0.0f, 1.0f);
            if (alpha <= 0.0f) continue;  // the new surface is clear already
            Uint8* o = line + x * 4;
            for (int c = 0; c < 3; ++c) o[c] = RoundToByte(sum[c] / sum[3]);
            o[3] = RoundToByte(alpha * 255.0f);
        }
    }
    return out;
}

SpriteTextures::Entry& SpriteTextures::Original(const Sprite& sprite) {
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
            SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &entry.width, &entry.height);
            entry.serial = NextTextureSerial();
            keptBytes_ += entry.Bytes();
        } else {
            Log::Error("Cannot decode the sprite {0}: {1}", sprite.resourcePath, error);
        }
        found = textures_.emplace(sprite.file, std::move(entry)).first;
    }
    found->second.used = true;
    return found->second;
}

TextureRef SpriteTextures::Get(const Sprite& sprite) {
    const Entry& original = Original(sprite);
    return {original.texture.get(), original.serial, original.width, original.height};
}

// The picture's own size comes from its file's header, so a picture only ever drawn smaller is decoded for
// its copy alone: the original is not kept beside it.
TextureRef SpriteTextures::Get(const Sprite& sprite, float width, float height) {
    const int w = std::max(1, static_cast<int>(std::lround(width)));
    const int h = std::max(1, static_cast<int>(std::lround(height)));
    const bool ownSize = std::fabs(width - static_cast<float>(sprite.width)) < 0.5f &&
                         std::fabs(height - static_cast<float>(sprite.height)) < 0.5f;
    if (ownSize || std::max({w, h, sprite.width, sprite.height}) > kLargestResampled) {
        return Get(sprite);
    }
    ResampledKey key{sprite.file, w, h};
    auto found = resampled_.find(key);
    if (found == resampled_.end()) {
        found = resampled_.emplace(std::move(key), Resampled{Resample(sprite, w, h)}).first;
        keptBytes_ += found->second.entry.Bytes();
    }
    found->second.used = true;
    const Entry& copy = found->second.entry;
    if (!copy.texture) return Get(sprite);
    return {copy.texture.get(), copy.serial, copy.width, copy.height};
}

SpriteTextures::Entry SpriteTextures::Resample(const Sprite& sprite, int width, int height) {
    Entry entry;
    std::string error;
    const SurfacePtr rgba = LoadPng(sprite.file, error);  // RGBA32
    if (!rgba) return entry;  // drawn from the original instead, which says why it cannot be decoded
    const SurfacePtr resampled = AreaResample(rgba.get(), width, height);
    if (resampled) entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, resampled.get()));
    if (!entry.texture) {
        Log::Warning("Cannot resample the sprite {0} to {1}x{2}: {3}", sprite.resourcePath, width, height, SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.serial = NextTextureSerial();
    entry.width = width;
    entry.height = height;
    return entry;
}

void SpriteTextures::EndFrame() {
    const bool manyCopies = resampled_.size() > kKeptCopies;
    const bool large = keptBytes_ > kKeptBytes;
    for (auto it = resampled_.begin(); it != resampled_.end();) {
        if ((manyCopies || large) && !it->second.used) {
            keptBytes_ -= it->second.entry.Bytes();
            it = resampled_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (large && !it->second.used) {
            keptBytes_ -= it->second.Bytes();
            it = textures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
