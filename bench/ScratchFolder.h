/*
 * Makes a directory when constructed and deletes it with its contents when destroyed, so whatever
 * works inside path() must be declared after the folder and is then destroyed before it.
 */
#pragma once
// A data folder of its own for one benchmark, removed at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "penstroke-bench-XXXXXX").string();
        // mkdtemp replaces the X's in pattern's own buffer, so pattern holds the real name once
        // the call succeeds.
        path_ = mkdtemp(pattern.data()) ? std::filesystem::path(pattern)
                                        : std::filesystem::temp_directory_path() / "penstroke-bench";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
