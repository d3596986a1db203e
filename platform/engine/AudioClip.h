#pragma once
// A sound: a WAV or OGG file under resources/ and its length when the file says it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    std::string name;            // the file's name without extension
    std::string resourcePath;    // as loaded, e.g. "Sounds/Click"
    std::filesystem::path file;  // the file the backends decode
    std::optional<float> length; // seconds; read from a WAV header, unknown for OGG
};

class AudioClips {
public:
    // root/<path>.wav, else root/<path>.ogg. Loaded once and shared. Null with an error line when the
    // path is refused, neither file exists or the file is not a readable WAV / OGG.
    static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
    static void ClearCache();
};

}  // namespace engine
