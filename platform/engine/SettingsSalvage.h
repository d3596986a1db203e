#pragma once
// Getting what can still be read out of a settings database that cannot be used as it is: a damaged
// file, or one that only opens for reading (a read-only folder, a full disk).
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::settings {

struct TableTally {
    std::string name;
    int64_t kept = 0;
    int64_t dropped = 0;  // unreadable rows, counted where row ids tell (they do for the event log)
    bool whole = true;    // every row could be read
};

struct SalvageTally {
    TableTally settings{"settings"};
    std::vector<TableTally> others;
    // "12 settings rows (all), event_log: 480 rows (40 unreadable ones dropped)"
    std::string Describe() const;
};

enum class SalvageScope { SettingsOnly, EveryTable };

// Copies every row of `from` that can be read into `to`: the settings table first, in a transaction of its
// own, so damage elsewhere cannot cost a setting; then (EveryTable) each other table of the file, made with
// the file's own definition. Rows on damaged pages are stepped over, not the rest of their table.
SalvageTally CopyReadableRows(sqlite3* from, sqlite3* to, SalvageScope scope);

// Opens the file only for reading, also where SQLite could not set up its write-ahead log beside it
// (a read-only folder): then the main file alone is read. Null with `problem` set when it cannot be read.
sqlite3* OpenForReading(const std::filesystem::path& file, std::string& problem);

// Renames the damaged file (and its write-ahead log, which must not be replayed onto a fresh file) to
// "<file>.damaged-<UTC time>". Returns the new name, or nullopt with an error line.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix);

}  // namespace engine::settings
