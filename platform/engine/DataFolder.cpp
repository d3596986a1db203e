/*
 * Keeps files under one root folder, using POSIX calls where durability matters. Public methods
 * first pass the relative name through Resolve, which refuses names that are not made of plain
 * ids, and only then touch the disk. Writing goes through WriteFileAtomically, which fills and
 * flushes a temporary file, renames it over the target and flushes the folder, in that order.
 * Failures are logged where they occur and reported as false or nullopt rather than thrown as
 * filesystem exceptions.
 */
#include "platform/engine/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Returns false so that callers can log and fail in a single return statement. The error code is a
// parameter because later calls may overwrite errno.
bool LogFailure(std::string_view action, const fs::path& file, int error) {
    Log::Error("Data folder: cannot {0} \"{1}\": {2}", action, file.string(), std::strerror(error));
    return false;
}

// A single write may accept only part of the data, so the loop drops what was taken and goes on:
// if 4096 of 10000 bytes are written, 5904 remain. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReadAll(int fd, std::string& text) {
    char buffer[16384];
    while (true) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        // Zero means end of file; a short read does not, so the loop continues until it sees zero.
        // On failure, text keeps whatever was read before.
        if (count == 0) return true;
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// Accepts "name" and "sub/name" where every segment is a plain id.
bool IsSafeRelativeName(std::string_view relative) {
    // For "sub/name" the first pass checks "sub" and removes four characters, and the second finds
    // no slash, checks "name" and accepts.
    while (true) {
        std::size_t slash = relative.find('/');
        if (!IsPlainId(relative.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        relative.remove_prefix(slash + 1);
    }
}

// Flushing a file does not by itself make its directory entry durable, so a rename or removal
// needs the folder flushed as well.
bool SyncDirectory(const fs::path& folder) {
    // A bare file name has an empty parent path, which open would reject, so the current folder
    // stands in for it.
    const fs::path& target = folder.empty() ? fs::path(".") : folder;
    int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LogFailure("open the folder", target, errno);
    bool synced = ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    int syncError = errno;
    ::close(fd);
    return synced || LogFailure("flush the folder", target, syncError);
}

fs::path HomeFolder() {
    // An empty HOME counts as unset, and the user database is asked next.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    Log::Warning("Data folder: no home folder known; using the current folder");
    std::error_code ignored;
    return fs::current_path(ignored);
}

}  // namespace

DataFolder::DataFolder(fs::path path) : path_(std::move(path)) {
    std::error_code error;
    fs::create_directories(path_, error);
    if (error) LogFailure("create the folder", path_, error.value());
}

std::optional<fs::path> DataFolder::Resolve(std::string_view relative) const {
    if (!IsSafeRelativeName(relative)) {
        Log::Error("Data folder: refused file name {0}: it must stay inside the data folder", QuotedForLog(relative));
        return std::nullopt;
    }
    return path_ / fs::path(relative);
}

bool DataFolder::Exists(std::string_view relative) const {
    std::optional<fs::path> file = Resolve(relative);
    std::error_code error;
    // The error_code overload reports false instead of throwing when the file cannot be examined.
    return file && fs::is_regular_file(*file, error);
}

std::optional<std::string> DataFolder::ReadText(std::string_view relative) const {
    std::optional<fs::path> file = Resolve(relative);
    if (!file) return std::nullopt;
    int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // An absent file is an ordinary result and stays out of the log; other open errors are
        // reported.
        if (errno != ENOENT) LogFailure("open", *file, errno);
        return std::nullopt;
    }
    std::string text;
    bool ok = ReadAll(fd, text);
    int readError = errno;
    ::close(fd);
    if (!ok) {
        LogFailure("read", *file, readError);
        return std::nullopt;
    }
    return text;
}

bool DataFolder::WriteText(std::string_view relative, std::string_view text) const {
    std::optional<fs::path> file = Resolve(relative);
    if (!file) return false;
    std::error_code error;
    fs::create_directories(file->parent_path(), error);
    if (error) return LogFailure("create the folder", file->parent_path(), error.value());
    return WriteFileAtomically(*file, text);
}

bool DataFolder::Remove(std::string_view relative) const {
    std::optional<fs::path> file = Resolve(relative);
    if (!file) return false;
    std::error_code error;
    bool removed = fs::remove(*file, error);
    if (error) return LogFailure("remove", *file, error.value());
    // The folder is flushed only if something was removed, so a missing file gives false without
    // an error line.
    return removed && SyncDirectory(file->parent_path());
}

fs::path DefaultDataFolder() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "penstroke";
    }
    return HomeFolder() / ".local" / "share" / "penstroke";
}

bool WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    // The temporary file sits in the target's folder because rename cannot cross file systems. The
    // process id in its name keeps two processes from writing to the same temporary file.
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return LogFailure("create", temp, errno);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int writeError = errno;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // If writing succeeded, the failure came from close and errno is still current; otherwise
        // the code saved before close is the right one.
        LogFailure("write", temp, written ? errno : writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        LogFailure("replace", file, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return SyncDirectory(file.parent_path());
}

}  // namespace engine
