#pragma once
// Reads the event log of one player's data folder row by row, without writing anything there: the
// database is opened read-only and immutable, so no journal, lock or shared-memory file is made.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace report {

// One stored event; the views live only for the callback. `params` is the stored JSON text.
struct LoggedEvent {
    std::string_view service;
    std::string_view kind;
    std::string_view name;
    std::string_view params;
};

enum class FolderOutcome {
    Read,     // every row was handed over
    NoLog,    // no settings database in the folder
    Damaged,  // not a database, or a read failed part-way
    Foreign,  // a database without the game's event log
};

struct FolderRead {
    FolderOutcome outcome = FolderOutcome::Read;
    std::string reason;  // why it was not read, for the skip line
    long long events = 0;
};

// Calls `each` for every event in the order the game stored them. On anything but Read the events
// handed over so far must be dropped by the caller: the folder is skipped as a whole.
FolderRead ReadEventLog(const std::filesystem::path& folder, const std::function<void(const LoggedEvent&)>& each);

}  // namespace report
