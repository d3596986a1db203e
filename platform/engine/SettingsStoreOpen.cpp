// Opening the settings file, and what the store does with one it cannot use as it is: a damaged file
// gives up its readable rows to a fresh one, a file that can only be read is played from memory.
#include <system_error>

#include "platform/engine/SettingsStoreImpl.h"

namespace engine {
namespace fs = std::filesystem;
using settings::OpenResult;

namespace {

void RemoveDatabaseFiles(const fs::path& file) {
    std::error_code error;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(settings::WithSuffix(file, suffix), error);
}

// Copies what `source` still holds into a new file beside it; false (and no file) when that fails.
bool WriteSalvage(const fs::path& source, const fs::path& target, settings::SalvageTally& tally) {
    RemoveDatabaseFiles(target);
    std::string problem;
    sqlite3* from = settings::OpenForReading(source, problem);
    sqlite3* to = nullptr;
    bool written = sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (written && from != nullptr) {
        tally = settings::CopyReadableRows(from, to, settings::SalvageScope::EveryTable);
    } else {
        tally.settings.whole = false;  // not even the table list could be read
    }
    written = sqlite3_close(to) == SQLITE_OK && written;
    sqlite3_close(from);
    if (!written) RemoveDatabaseFiles(target);
    return written;
}

}  // namespace

std::unique_ptr<SettingsStore::Impl> SettingsStore::Impl::Create(const fs::path& file) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->connection = std::make_unique<settings::Connection>();
    const settings::OpenOutcome outcome = impl->connection->Open(file.string());
    if (outcome.result == OpenResult::Ok) return impl;
    impl->connection.reset();
    if (outcome.result == OpenResult::Damaged && impl->Salvage(outcome.problem)) return impl;
    impl->CopyInMemory(file, outcome.problem);
    return impl;
}

// The readable rows go to a fresh file first; only then is the damaged one moved aside and the fresh one
// put in its place.
bool SettingsStore::Impl::Salvage(const std::string& problem) {
    const fs::path fresh = settings::WithSuffix(file, ".salvage");
    settings::SalvageTally tally;
    if (!WriteSalvage(file, fresh, tally)) return false;
    const std::optional<fs::path> aside = settings::MoveAside(file);
    std::error_code error;
    if (aside) fs::rename(fresh, file, error);
    if (!aside) RemoveDatabaseFiles(fresh);
    if (!aside || error) {
        if (error) Log::Error("Settings database \"{0}\" cannot be replaced: {1}", file.string(), error.message());
        CopyInMemory(aside ? fresh : file, problem);
        return true;
    }
    connection = std::make_unique<settings::Connection>();
    const settings::OpenOutcome reopened = connection->Open(file.string());
    if (reopened.result != OpenResult::Ok) {
        connection.reset();
        return false;
    }
    Log::Error("Settings database \"{0}\" is damaged ({1}); moved it aside to \"{2}\" and started a fresh store with "
               "what could be read: {3}",
               file.string(), problem, aside->string(), tally.Describe());
    return true;
}

// One warning for the whole run: every later change stays in memory without a word.
void SettingsStore::Impl::CopyInMemory(const fs::path& source, const std::string& problem) {
    persistent = false;
    connection = std::make_unique<settings::Connection>();
    if (!connection->OpenInMemory()) Log::Error("Settings cannot be kept in memory: {0}", connection->Error());
    std::string unreadable;
    sqlite3* from = settings::OpenForReading(source, unreadable);
    if (from == nullptr) {
        Log::Error("Settings database \"{0}\" cannot be opened ({1}); settings are kept in memory and will not persist",
                   file.string(), problem);
        return;
    }
    const settings::SalvageTally tally =
        settings::CopyReadableRows(from, connection->db(), settings::SalvageScope::SettingsOnly);
    sqlite3_close(from);
    Log::Warning("Settings database \"{0}\" can only be read ({1}): the game plays from its {2} stored settings{3}, but "
                 "progress cannot be saved",
                 file.string(), problem, tally.settings.kept, tally.settings.whole ? "" : " that could be read");
}

}  // namespace engine
