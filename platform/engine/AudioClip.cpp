/*
 * Finds sound files by resource path, checks their headers and shares the resulting clips. Load
 * settles on a .wav or .ogg file, looks it up in a cache keyed by file path, and has ReadClip open
 * it only on a miss. No sample data is kept: a WAV yields its length, an OGG only has its
 * signature checked. ClearCache drops the cache's references, while clips held elsewhere live on.
 */
#include "platform/engine/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

std::map<std::filesystem::path, std::shared_ptr<const AudioClip>>& Cache() {
    static std::map<std::filesystem::path, std::shared_ptr<const AudioClip>> cache;
    return cache;
}

uint32_t LittleEndian32(const std::array<char, 8>& bytes, std::size_t at) {
    // The cast to unsigned char matters where char is signed, as bytes from 0x80 up would be
    // negative. Bytes 44 AC 00 00 in hex give 44100.
    auto b = [&](std::size_t i) { return uint32_t{static_cast<unsigned char>(bytes[at + i])}; };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// RIFF/WAVE: walks the chunks for the byte rate in "fmt " and the size of "data".
std::optional<float> ReadWavLength(std::ifstream& in) {
    std::array<char, 12> riff{};
    if (!in.read(riff.data(), riff.size())) return std::nullopt;
    if (std::string_view(riff.data(), 4) != "RIFF" || std::string_view(riff.data() + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<uint32_t> byteRate;
    std::array<char, 8> chunk{};
    while (in.read(chunk.data(), chunk.size())) {
        const std::string_view id(chunk.data(), 4);
        const uint32_t size = LittleEndian32(chunk, 4);
        if (id == "data") {
            // The length needs the byte rate, so "fmt " must come before "data"; a rate of 0 would
            // divide by zero.
            if (!byteRate || *byteRate == 0) return std::nullopt;
            return static_cast<float>(static_cast<double>(size) / *byteRate);
        }
        if (id == "fmt ") {
            std::array<char, 8> format{};  // format, channels, sample rate
            std::array<char, 8> rates{};   // byte rate, block align, bits
            if (size < 16 || !in.read(format.data(), format.size()) || !in.read(rates.data(), rates.size())) {
                return std::nullopt;
            }
            byteRate = LittleEndian32(rates, 0);
            // Skips what is left of the chunk after the 16 bytes read, plus the pad byte that
            // follows an odd size: 18 skips 2, and 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return std::nullopt;
}

bool IsOgg(std::ifstream& in) {
    std::array<char, 4> magic{};
    return in.read(magic.data(), magic.size()) && std::string_view(magic.data(), 4) == "OggS";
}

std::shared_ptr<AudioClip> ReadClip(const std::filesystem::path& file, std::string_view resourcePath) {
    std::ifstream in(file, std::ios::binary);
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->resourcePath = std::string(resourcePath);
    clip->file = file;
    if (file.extension() == ".ogg") {
        if (!IsOgg(in)) return nullptr;
    } else {
        clip->length = ReadWavLength(in);
        if (!clip->length) return nullptr;
    }
    return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Load(std::string_view resourcePath) {
    std::optional<std::filesystem::path> file = Resources::Resolve(resourcePath, ".wav");
    if (!file) return nullptr;
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, so an unreadable .wav
    // path also falls back to .ogg.
    if (!std::filesystem::is_regular_file(*file, ec)) file->replace_extension(".ogg");
    if (auto cached = Cache().find(*file); cached != Cache().end()) return cached->second;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        Log::Error("Audio clip not found: {0}", resourcePath);
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip = ReadClip(*file, resourcePath);
    if (!clip) {
        Log::Error("Audio clip {0} is not a readable WAV or OGG file", resourcePath);
        return nullptr;
    }
    // Only successful loads are stored, so a failed path is tried again on the next call.
    Cache()[*file] = clip;
    return clip;
}

void AudioClips::ClearCache() { Cache().clear(); }

}  // namespace engine
