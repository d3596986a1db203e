/*
 * Turns a resource path into a shared, read-only Sprite, taking the size from the first 24 bytes
 * of the PNG and leaving the pixels undecoded. Load resolves the path, looks in a process-wide
 * cache keyed by the resolved file, and opens the file on a miss. Failures are not cached, so a
 * later call tries again. The cache has no lock, so calls must not overlap across threads.
 */
#include "platform/engine/Sprite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

std::map<std::filesystem::path, std::shared_ptr<const Sprite>>& Cache() {
    static std::map<std::filesystem::path, std::shared_ptr<const Sprite>> cache;
    return cache;
}

uint32_t BigEndian32(const unsigned char* bytes) {
    // Each byte is widened first, so that a top byte of 0x80 or more is not shifted into an int's
    // sign bit. Bytes 00 00 01 02 give 258.
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

struct PixelSize {
    int width;
    int height;
};

// The signature, then the IHDR chunk: length, "IHDR", width and height as big-endian 32-bit numbers.
std::optional<PixelSize> ReadPngSize(std::ifstream& in) {
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<unsigned char, 24> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(&header[12]), 4) != "IHDR") return std::nullopt;
    const uint32_t width = BigEndian32(&header[16]);
    const uint32_t height = BigEndian32(&header[20]);
    constexpr uint32_t kMaxSide = 0x7FFFFFFF;  // the format's own limit
    // The upper limit also keeps the casts to int below in range.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::shared_ptr<const Sprite> Sprites::Load(std::string_view resourcePath) {
    const std::optional<std::filesystem::path> file = Resources::Resolve(resourcePath, ".png");
    if (!file) return nullptr;
    // A hit keeps the resourcePath of the load that filled the entry.
    if (auto cached = Cache().find(*file); cached != Cache().end()) return cached->second;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Sprite not found: {0}", resourcePath);
        return nullptr;
    }
    const std::optional<PixelSize> size = ReadPngSize(in);
    if (!size) {
        Log::Error("Sprite {0} is not a PNG image", resourcePath);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->resourcePath = std::string(resourcePath);
    sprite->file = *file;
    sprite->width = size->width;
    sprite->height = size->height;
    Cache()[*file] = sprite;
    return sprite;
}

// Sprites still held elsewhere stay alive; the next Load of the same file makes a separate object.
void Sprites::ClearCache() { Cache().clear(); }

}  // namespace engine
