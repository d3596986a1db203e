#include "platform/engine/SettingsConnection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace engine::settings {
namespace {

#ifdef __EMSCRIPTEN__
// The page copies the data folder to browser storage after commits, file by file, and lists the files
// to copy a moment before it reads them. With a rollback journal the database file alone holds every
// commit, so each copy is whole; a log beside it could be copied without the checkpoint it depends on.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
// WAL with a full sync makes each commit one append and one fsync of the log: durable and the fastest
// durable choice.
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

}  // namespace

const char* Describe(const Value& value) {
    // The cases are positions in the Value variant, so reordering its types means changing them
    // here too.
    switch (value.index()) {
        case 0: return "an integer";
        case 1: return "a float";
        case 2: return "a string";
        default: return std::get<Unusable>(value).description;
    }
}

Value ReadValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 integer = sqlite3_column_int64(statement, column);
            // 2147483647 still fits; 2147483648 is reported as unusable instead of wrapping to a
            // negative number.
            if (integer < std::numeric_limits<int32_t>::min() || integer > std::numeric_limits<int32_t>::max()) {
                return Unusable{"an integer outside the 32-bit range"};
            }
            return static_cast<int32_t>(integer);
        }
        case SQLITE_FLOAT: {
            double real = sqlite3_column_double(statement, column);
            // Only finite values are refused, such as 1e39, which a float cannot hold; an infinity
            // converts to a float infinity.
            if (std::isfinite(real) && std::fabs(real) > FLT_MAX) return Unusable{"a float outside the 32-bit range"};
            return static_cast<float>(real);
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // The byte count keeps text with embedded zero bytes whole. The text is copied because
            // SQLite's pointer does not outlast the statement's next step or reset.
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        }
        case SQLITE_BLOB: return Unusable{"a blob"};
        default: return Unusable{"null"};
    }
}

bool IsDamage(int result) {
    // The low byte is the primary code, so extended codes count as well: 779 & 0xFF is 11,
    // SQLITE_CORRUPT.
    int primary = result & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsRefusal(int result) {
    // Damage counts as a refusal too; IsDamage tells the two apart. A busy or locked database is
    // not a refusal.
    switch (result & 0xFF) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return true;
        default: return false;
    }
}

Connection::~Connection() {
    // Statements go first, since sqlite3_close refuses to close a connection that still has some.
    // Finalizing a null pointer does nothing, so a half-finished Open is cleaned up the same way.
    for (sqlite3_stmt* statement : {select_, upsert_, remove_, removeAll_, selectAll_, begin_, commit_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

OpenOutcome Connection::Open(const std::string& name) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int result = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) return Failure(result);
    // Another connection (a service stand-in) may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 1000);
    std::string check;
    if ((result = Exec("PRAGMA quick_check(3)", &check)) != SQLITE_OK) return Failure(result);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');  // keep the log line one line
        return {OpenResult::Damaged, "integrity check: " + check};
    }
    // SQLite falls back to reading when the file or its folder refuses writes.
    if (sqlite3_db_readonly(db_, "main") == 1) return {OpenResult::Failed, "the file can only be read"};
    for (const char* sql : {kJournalMode, "PRAGMA synchronous=FULL", kSchema}) {
        if ((result = Exec(sql)) != SQLITE_OK) return Failure(result);
    }
    if (!PrepareAll()) return Failure(sqlite3_errcode(db_));
    return {OpenResult::Ok, ""};
}

bool Connection::OpenInMemory() {
    // Nothing here has to survive the process, so the integrity check and the journal settings are
    // left out.
    return sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
           Exec(kSchema) == SQLITE_OK && PrepareAll();
}

OpenOutcome Connection::Failure(int result) const {
    // Without a handle there is no connection to ask, so the text comes from the code alone.
    std::string problem = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    return {IsDamage(result) ? OpenResult::Damaged : OpenResult::Failed, problem};
}

bool Connection::PrepareAll() {
    return Prepare("SELECT value FROM settings WHERE name = ?1", select_) &&
           Prepare("INSERT INTO settings(name, value) VALUES(?1, ?2) "
                   "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                   upsert_) &&
           Prepare("DELETE FROM settings WHERE name = ?1", remove_) && Prepare("DELETE FROM settings", removeAll_) &&
           Prepare("SELECT name, value FROM settings ORDER BY name", selectAll_) &&
           Prepare("BEGIN IMMEDIATE", begin_) && Prepare("COMMIT", commit_);
}

bool Connection::Prepare(const char* sql, sqlite3_stmt*& statement) {
    // The persistent flag tells SQLite that the statement will be kept and reused for a long time.
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
}

int Connection::Exec(const char* sql, std::string* rows) {
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in `sql` is compiled, so each call must pass a single one.
    int result = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    // Each row sets the result back to SQLITE_OK to continue; SQLITE_DONE or an error ends the
    // loop.
    while (result == SQLITE_OK && (result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement, 0); rows != nullptr && text != nullptr) {
            *rows += (rows->empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(text));
        }
        result = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

std::optional<Value> Connection::Fetch(const std::string& key, int& result) {
    Use use(select_);
    // An empty return has two meanings, which `result` separates: SQLITE_DONE for a name that is
    // not stored, another code for a failure.
    result = use.Bind(1, key).Step();
    if (result == SQLITE_ROW) return ReadValue(select_, 0);
    return std::nullopt;
}

int Connection::Put(const std::string& key, const Value& value) {
    Use use(upsert_);
    use.Bind(1, key);
    // The variant holds one type, so at most one of these three lines binds the value.
    if (const auto* integer = std::get_if<int32_t>(&value)) use.Bind(2, *integer);
    if (const auto* real = std::get_if<float>(&value)) use.Bind(2, *real);
    if (const auto* text = std::get_if<std::string>(&value)) use.Bind(2, *text);
    return use.Step();
}

int Connection::Delete(const std::string& key) {
    Use use(remove_);
    return use.Bind(1, key).Step();
}

int Connection::DeleteAll() { return Use(removeAll_).Step(); }

int Connection::Begin() {
    // BEGIN IMMEDIATE asks for the write lock now, so a competing writer is met here and not
    // halfway through the changes.
    const int result = Use(begin_).Step();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

int Connection::Commit() {
    const int result = Use(commit_).Step();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// SQLite may already have rolled back on its own (after a full disk or an I/O error).
void Connection::Rollback() {
    // ROLLBACK outside a transaction is itself an error in SQLite, hence the test.
    if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine::settings
