#pragma once
// Copies of a database's files as they stand just before each write and sync the file layer sees: what a
// process killed at that moment would leave behind. Each copy is a folder of its own holding the database,
// its write-ahead log and its index under their own names, with the last log line written before it.
// Header-only: the shared test support library does not link the engine's log.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/FaultInjectingVfs.h"
#include "support/TempFolder.h"

namespace testsupport {

class FrozenFolders {
public:
    struct Copy {
        std::filesystem::path folder;
        std::string afterLine;  // the log line the kill came right after
    };

    // Freezes from now on, until Stop.
    explicit FrozenFolders(FaultInjectingVfs& vfs) : vfs_(vfs), mark_(engine::Log::WrittenCount()) {
        vfs_.OnEachPoint([this](FaultInjectingVfs::Point, int, const std::string& file) { Freeze(file); });
    }
    ~FrozenFolders() { Stop(); }
    FrozenFolders(const FrozenFolders&) = delete;
    FrozenFolders& operator=(const FrozenFolders&) = delete;

    void Stop() { vfs_.Reset(); }
    const std::vector<Copy>& copies() const { return copies_; }

private:
    static std::filesystem::path DatabaseOf(const std::string& file) {
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string end(suffix);
            if (file.size() > end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0) {
                return file.substr(0, file.size() - end.size());
            }
        }
        return file;
    }

    void Freeze(const std::string& file) {
        for (const engine::LogEntry& line : engine::Log::CapturedSince(mark_)) lastLine_ = line.text;
        const std::filesystem::path database = DatabaseOf(file);
        const std::filesystem::path folder = root_ / std::to_string(copies_.size());
        std::filesystem::create_directory(folder);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path from = database;
            from += suffix;
            std::error_code gone;  // a log or index not made yet
            std::filesystem::copy_file(from, folder / from.filename(), gone);
        }
        copies_.push_back({folder, lastLine_});
    }

    FaultInjectingVfs& vfs_;
    TempFolder root_;
    uint64_t mark_;
    std::string lastLine_;
    std::vector<Copy> copies_;
};

}  // namespace testsupport
