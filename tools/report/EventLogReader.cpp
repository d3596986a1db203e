/*
 * Streams one player's stored events to a callback. ReadEventLog locates the database in the
 * folder, turns its path into an SQLite URI, opens it and steps through one query; a missing file
 * or an SQLite error comes back as a FolderRead with an outcome and a reason. Rows are handed over
 * as they are read, so a late failure arrives after earlier events have already reached the
 * callback.
 */
#include "tools/report/EventLogReader.h"

#include <sqlite3.h>

#include <memory>

#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace report {

namespace {

namespace fs = std::filesystem;

// A file name as an SQLite URI: every byte outside the unreserved set and '/' percent-encoded.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned bytes keep c >> 4 within 0 to 15 above 0x7F: the two UTF-8 bytes of é become
    // %C3%A9. A '?' in a folder name becomes %3F and so cannot start the query part early.
    for (const unsigned char c : fs::absolute(file).string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The text is fetched before its length, because fetching may convert the value and change the
// byte count. SQL NULL gives an empty view.
std::string_view Column(sqlite3_stmt* select, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(select, i))) : std::string_view();
}

bool IsDamage(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_IOERR; }

FolderRead Refused(FolderOutcome outcome, std::string reason) { return {outcome, std::move(reason), 0}; }

}  // namespace

FolderRead ReadEventLog(const fs::path& folder, const std::function<void(const LoggedEvent&)>& each) {
    const fs::path file = engine::SettingsDatabase(folder);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return Refused(FolderOutcome::NoLog, "no " + file.filename().string());
    // Immutable reads skip a write-ahead file; one left beside the database (the game running, or not
    // closed) holds events this read cannot see.
    const fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, error) && fs::file_size(wal, error) > 0) {
        engine::Log::Warning("Report: {0} has a write-ahead file (the game is running or did not close); its latest "
                             "events are not read",
                             file.string());
    }
    sqlite3* rawDb = nullptr;
    const int opened = sqlite3_open_v2(ImmutableUri(file).c_str(), &rawDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite can hand back a handle even when opening fails, so it is owned before the result is
    // checked.
    std::unique_ptr<sqlite3, Closer> db(rawDb);
    if (opened != SQLITE_OK) return Refused(FolderOutcome::Damaged, sqlite3_errstr(opened));

    sqlite3_stmt* rawSelect = nullptr;
    const int prepared = sqlite3_prepare_v2(db.get(), "SELECT service, kind, name, params FROM event_log ORDER BY seq",
                                            -1, &rawSelect, nullptr);
    // Declared after db, so the statement is finalized before the connection closes; sqlite3_close
    // refuses while statements remain.
    std::unique_ptr<sqlite3_stmt, Closer> select(rawSelect);
    if (prepared != SQLITE_OK) {
        // The mask reduces an extended code to its primary one, as 266 (a failed read) to 10,
        // SQLITE_IOERR. A missing table or column is a plain SQLITE_ERROR and so means Foreign.
        const int code = sqlite3_extended_errcode(db.get()) & 0xFF;
        return Refused(IsDamage(code) ? FolderOutcome::Damaged : FolderOutcome::Foreign, sqlite3_errmsg(db.get()));
    }
    FolderRead read;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        each({Column(select.get(), 0), Column(select.get(), 1), Column(select.get(), 2), Column(select.get(), 3)});
        ++read.events;
    }
    if (result != SQLITE_DONE) return Refused(FolderOutcome::Damaged, sqlite3_errmsg(db.get()));
    return read;
}

}  // namespace report
