#pragma once
// The persistent data folder for files (caches, dumps). Names are relative to the folder, made of
// plain-id segments joined by '/'; anything that could leave the folder is refused with an error line.
// Writes replace the file atomically and durably: a crash leaves either the old or the new text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // Creates the folder when it does not exist yet (an error line if that fails).
    explicit DataFolder(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // The file a relative name stands for, or nullopt (with an error line) for a refused name.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

    bool Exists(std::string_view relative) const;
    // nullopt when the file is absent, refused or unreadable (the last two with an error line).
    std::optional<std::string> ReadText(std::string_view relative) const;
    // Creates missing subfolders. False (with an error line) when refused or when writing fails.
    bool WriteText(std::string_view relative, std::string_view text) const;
    // True when a file was removed; false when there was none, or refused or failed (with an error line).
    bool Remove(std::string_view relative) const;

private:
    std::filesystem::path path_;
};

// $XDG_DATA_HOME/penstroke, or ~/.local/share/penstroke.
std::filesystem::path DefaultDataFolder();

// Writes the bytes to a temporary file beside `file`, flushes it to disk, renames it over `file` and
// flushes the folder. False with an error line on failure; the old file is then left untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
