#include "platform/backends/sdl/SpriteTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/backends/sdl/PngFile.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

constexpr int kLargestResampled = 2048;  // pixels a side, of the picture and of the copy
constexpr std::size_t kKeptPictures = 64;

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

void AreaResampleRows(SDL_Surface* source, int width, int height, const std::function<void(int, const Uint8*)>& row) {
    const int w = source->w;
    const std::vector<Footprint> across = Footprints(w, width);
    const std::vector<Footprint> down = Footprints(source->h, height);
    // Premultiplied, in floats, rows first: a row of w source pixels becomes `width` pixels. Footprints
    // only move down, so the source rows of one output row fit a ring as tall as the tallest footprint.
    std::size_t tallest = 1;
    for (const Footprint& f : down) tallest = std::max(tallest, f.weights.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<float> ring(tallest * stride);
    auto acrossRow = [&](int y) { return ring.data() + static_cast<std::size_t>(y) % tallest * stride; };
    int pending = 0;  // the first source row not yet made
    std::vector<Uint8> out(stride);
    const std::array<float, 256>& share = UnitShares();
    std::vector<const float*> rows(tallest);  // the ring's rows under one output row, found once for the row
    for (int y = 0; y < height; ++y) {
        const Footprint& f = down[static_cast<std::size_t>(y)];
        for (pending = std::max(pending, f.first); pending < f.first + static_cast<int>(f.weights.size()); ++pending) {
            const auto* in = static_cast<const Uint8*>(source->pixels) + pending * source->pitch;
            float* o = acrossRow(pending);
            std::fill(o, o + stride, 0.0f);
            for (int x = 0; x < width; ++x, o += 4) {
                const Footprint& g = across[static_cast<std::size_t>(x)];
                for (std::size_t k = 0; k < g.weights.size(); ++k) {
                    const Uint8* p = in + (g.first + static_cast<int>(k)) * 4;
                    if (p[3] == 0) continue;  // adds nothing (pictures are mostly clear around their shape)
                    const float a = share[p[3]] * g.weights[k];
                    o[0] += p[0] * a, o[1] += p[1] * a, o[2] += p[2] * a, o[3] += a;
                }
            }
        }
        const std::size_t taken = f.weights.size();
        for (std::size_t k = 0; k < taken; ++k) rows[k] = acrossRow(f.first + static_cast<int>(k));
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const std::size_t at = static_cast<std::size_t>(x) * 4;
            for (std::size_t k = 0; k < taken; ++k) {
                const float* p = rows[k] + at;
                const float weight = f.weights[k];
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * weight;
            }
            Uint8* o = out.data() + static_cast<std::size_t>(x) * 4;
            const float alpha = std::clamp(sum[3], 0.0f, 1.0f);
            if (alpha <= 0.0f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) o[c] = RoundToByte(sum[c] / sum[3]);
            o[3] = RoundToByte(alpha * 255.0f);
        }
        row(y, out.data());
    }
}

SurfacePtr AreaResample(SDL_Surface* source, int width, int height) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    AreaResampleRows(source, width, height, [&](int y, const Uint8* row) {
        std::memcpy(static_cast<Uint8*>(out->pixels) + y * out->pitch, row, static_cast<std::size_t>(width) * 4);
    });
    return out;
}

SpriteTextures::Entry& SpriteTextures::Original(const Sprite& sprite) {
    Key key{sprite.file, 0, 0};
    auto found = kept_.find(key);
    if (found == kept_.end()) {
        MakeRoom(static_cast<std::size_t>(sprite.width) * sprite.height * 4);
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
        found = kept_.emplace(std::move(key), std::move(entry)).first;
    }
    found->second.lastDrawn = frame_;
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
    Key key{sprite.file, w, h};
    auto found = kept_.find(key);
    if (found == kept_.end()) {
        LetGoOfTheLastSize(sprite.file);
        MakeRoom(static_cast<std::size_t>(w) * h * 4);
        found = kept_.emplace(std::move(key), Resample(sprite, w, h)).first;
        keptBytes_ += found->second.Bytes();
    }
    found->second.lastDrawn = frame_;
    const Entry& copy = found->second;
    if (!copy.texture) return Get(sprite);
    return {copy.texture.get(), copy.serial, copy.width, copy.height};
}

// A picture the last frame drew at one size and this frame at a new one is being resized (an animation):
// the copy at the old size would go at the end of the frame, so it goes before the new one is made.
void SpriteTextures::LetGoOfTheLastSize(const std::filesystem::path& file) {
    auto last = kept_.end();
    int drawnLastFrame = 0;
    for (auto it = kept_.lower_bound(Key{file, 0, 0}); it != kept_.end() && std::get<0>(it->first) == file; ++it) {
        if (it->second.lastDrawn == frame_) return;  // drawn at more than one size
        if (it->second.lastDrawn + 1 == frame_) last = it, ++drawnLastFrame;
    }
    if (drawnLastFrame != 1) return;
    keptBytes_ -= last->second.Bytes();
    kept_.erase(last);
}

// Large pictures this frame has not drawn yet go, the largest first, until `bytes` more fit the budget:
// the pictures of a level left behind are let go before those of the next are made, not beside them.
// Small ones (buttons, markers) are likely drawn later in the frame; the frame's end sees to them.
void SpriteTextures::MakeRoom(std::size_t bytes) {
    constexpr std::size_t kSmall = 64u << 10;
    if (keptBytes_ + bytes <= kKeptBytes) return;
    std::vector<std::map<Key, Entry>::iterator> idle;
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.lastDrawn != frame_ && it->second.Bytes() >= kSmall) idle.push_back(it);
    }
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.Bytes() > b->second.Bytes(); });
    for (auto it : idle) {
        if (keptBytes_ + bytes <= kKeptBytes) return;
        keptBytes_ -= it->second.Bytes();
        kept_.erase(it);
    }
}

// The copy goes into its texture a band of rows at a time, so making it holds no whole picture beside the
// decoded original and the texture.
SpriteTextures::Entry SpriteTextures::Resample(const Sprite& sprite, int width, int height) {
    constexpr int kBandRows = 32;
    Entry entry;
    std::string error;
    const SurfacePtr rgba = LoadPng(sprite.file, error);  // RGBA32
    if (!rgba) return entry;  // drawn from the original instead, which says why it cannot be decoded
    entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
    const auto stride = static_cast<std::size_t>(width) * 4;
    std::vector<Uint8> band(stride * kBandRows);
    bool written = static_cast<bool>(entry.texture);
    if (written) {
        AreaResampleRows(rgba.get(), width, height, [&](int y, const Uint8* row) {
            std::memcpy(band.data() + static_cast<std::size_t>(y % kBandRows) * stride, row, stride);
            if (y % kBandRows != kBandRows - 1 && y != height - 1) return;
            const SDL_Rect rows{0, y - y % kBandRows, width, y % kBandRows + 1};
            written = written && SDL_UpdateTexture(entry.texture.get(), &rows, band.data(), static_cast<int>(stride)) == 0;
        });
    }
    if (!written) {
        Log::Warning("Cannot resample the sprite {0} to {1}x{2}: {3}", sprite.resourcePath, width, height, SDL_GetError());
        entry.texture.reset();
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.serial = NextTextureSerial();
    entry.width = width;
    entry.height = height;
    return entry;
}

// A picture drawn at a size this frame has no use for its other sizes (an animation passes through
// each once); over the budget, or with many pictures kept, no picture this frame did not draw stays.
void SpriteTextures::EndFrame() {
    const bool crowded = keptBytes_ > kKeptBytes || kept_.size() > kKeptPictures;
    for (auto group = kept_.begin(); group != kept_.end();) {
        auto end = group;
        bool drawn = false;
        for (; end != kept_.end() && std::get<0>(end->first) == std::get<0>(group->first); ++end) {
            drawn = drawn || end->second.lastDrawn == frame_;
        }
        while (group != end) {
            if (group->second.lastDrawn != frame_ && (drawn || crowded)) {
                keptBytes_ -= group->second.Bytes();
                group = kept_.erase(group);
            } else {
                ++group;
            }
        }
    }
    ++frame_;
}

}  // namespace engine
