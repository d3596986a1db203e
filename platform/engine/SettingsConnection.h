#pragma once
// One SQLite connection holding the settings table, with its cached statements: the part of the settings
// store that speaks SQL. Results are SQLite codes; the store decides what a failure means.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine::settings {

// A stored value of none of the three kinds (a blob or null from another writer, or a number that does
// not fit the 32-bit forms), described for the warning line.
struct Unusable {
    const char* description;
};
using Value = std::variant<int32_t, float, std::string, Unusable>;

const char* Describe(const Value& value);
Value ReadValue(sqlite3_stmt* statement, int column);

inline constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

enum class OpenResult { Ok, Damaged, Failed };

struct OpenOutcome {
    OpenResult result;
    std::string problem;
};

bool IsDamage(int result);
// The disk will not take the change (full, read-only, failing): retrying in this run is pointless.
bool IsRefusal(int result);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file for reading and writing, checks its pages and sets it up for durable commits.
    // A file that opens only for reading fails here: its changes could not be kept.
    OpenOutcome Open(const std::string& name);
    // An empty store in memory.
    bool OpenInMemory();

    sqlite3* db() const { return db_; }
    std::string Error() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "no database"; }

    // The stored value; nullopt when the key is absent. `result` gets SQLITE_ROW, SQLITE_DONE or the error.
    std::optional<Value> Fetch(const std::string& key, int& result);
    // SQLITE_DONE or the error.
    int Put(const std::string& key, const Value& value);
    int Delete(const std::string& key);
    int DeleteAll();

    // The transaction of one write group: it takes the write lock at once, so no other connection's
    // commit can slip in between its reads and its writes.
    int Begin();
    // The durable commit: when it returns SQLITE_OK the changes are on the disk.
    int Commit();
    void Rollback();
    bool InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

    // Calls `row(key, statement)` with each row in key order (the value is column 1); SQLITE_DONE or the error.
    template <typename Row>
    int ForEachRow(Row row);

    // Runs every step of one statement; the first column of each row goes to `rows`, joined by "; ".
    int Exec(const char* sql, std::string* rows = nullptr);

private:
    OpenOutcome Failure(int result) const;
    bool PrepareAll();
    bool Prepare(const char* sql, sqlite3_stmt*& statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

// One use of a cached statement: binds, steps, and resets it on the way out.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Use& Bind(int index, const std::string& text) {
        return Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    }
    Use& Bind(int index, int32_t integer) { return Check(sqlite3_bind_int(statement_, index, integer)); }
    Use& Bind(int index, float real) { return Check(sqlite3_bind_double(statement_, index, real)); }
    // SQLITE_ROW, SQLITE_DONE or an error (a failed bind included).
    int Step() { return bindResult_ != SQLITE_OK ? bindResult_ : sqlite3_step(statement_); }

private:
    Use& Check(int result) {
        if (bindResult_ == SQLITE_OK) bindResult_ = result;
        return *this;
    }
    sqlite3_stmt* statement_;
    int bindResult_ = SQLITE_OK;
};

template <typename Row>
int Connection::ForEachRow(Row row) {
    Use use(selectAll_);
    int result;
    while ((result = use.Step()) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
        row(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(selectAll_, 0))), selectAll_);
    }
    return result;
}

}  // namespace engine::settings
