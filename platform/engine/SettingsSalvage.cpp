#include "platform/engine/SettingsSalvage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsConnection.h"

namespace engine::settings {
namespace fs = std::filesystem;
namespace {

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    int Step() { return sqlite3_step(statement_); }
    void Reset() { sqlite3_reset(statement_); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

std::string Quoted(std::string_view identifier) {
    std::string quoted = "\"";
    for (char c : identifier) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                           : std::string();
}

// Inserts `count` columns of the current row of `row`, from `first` on; false when the row is refused.
bool CopyRow(Statement& insert, sqlite3_stmt* row, int first, int count) {
    for (int i = 0; i < count; ++i) sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(row, first + i));
    const bool copied = insert.Step() == SQLITE_DONE;
    insert.Reset();
    return copied;
}

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Rows are read in key order from both ends: one bad page costs only the rows on it.
void CopySettings(sqlite3* from, sqlite3* to, TableTally& tally) {
    Exec(to, kSchema);
    Statement insert(to, "INSERT OR REPLACE INTO settings(name, value) VALUES(?1, ?2)");
    Statement forward(from, "SELECT name, value FROM settings ORDER BY name");
    if (!forward || !insert) {
        tally.whole = false;
        return;
    }
    std::optional<std::string> last;
    auto copyAll = [&](Statement& rows) {
        int result;
        while ((result = rows.Step()) == SQLITE_ROW) {
            last = Text(rows.get(), 0);
            CopyRow(insert, rows.get(), 0, 2) ? ++tally.kept : ++tally.dropped;
        }
        return result == SQLITE_DONE;
    };
    if (copyAll(forward)) return;
    tally.whole = false;
    Statement backward(from, last ? "SELECT name, value FROM settings WHERE name > ?1 ORDER BY name DESC"
                                  : "SELECT name, value FROM settings ORDER BY name DESC");
    if (!backward) return;
    const std::optional<std::string> bound = last;  // the bound stays put while `last` follows the scan
    if (bound) sqlite3_bind_text64(backward.get(), 1, bound->data(), bound->size(), SQLITE_STATIC, SQLITE_UTF8);
    copyAll(backward);
}

enum class Probe { Damaged, Row, End };

// from + 2^k, held at the largest id. Unsigned, so that the distance across the whole id range fits.
int64_t Ahead(int64_t from, int k) {
    const uint64_t room = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - static_cast<uint64_t>(from);
    const uint64_t step = k >= 64 ? std::numeric_limits<uint64_t>::max() : uint64_t{1} << k;
    if (step >= room) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(static_cast<uint64_t>(from) + step);
}

// to - from for from <= to, held at the largest count.
int64_t Distance(int64_t from, int64_t to) {
    const uint64_t distance = static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
    return static_cast<int64_t>(std::min<uint64_t>(distance, std::numeric_limits<int64_t>::max() - 1));
}

// Where a scan by row id can go on after damage at `bad`: the smallest id from which a seek reads again,
// found by doubling the step and then halving the interval. Nullopt when nothing beyond can be read.
struct Resume {
    int64_t at;
    bool end;
};
std::optional<Resume> NextReadable(Statement& probe, int64_t bad) {
    auto outcome = [&](int64_t id) {
        sqlite3_bind_int64(probe.get(), 1, id);
        const int result = probe.Step();
        probe.Reset();
        return result == SQLITE_ROW ? Probe::Row : result == SQLITE_DONE ? Probe::End : Probe::Damaged;
    };
    int64_t lo = bad;
    std::optional<int64_t> hi;
    for (int k = 0; k <= 64 && !hi && lo != std::numeric_limits<int64_t>::max(); ++k) {
        const int64_t next = Ahead(bad, k);
        if (outcome(next) != Probe::Damaged) {
            hi = next;
        } else {
            lo = next;
        }
    }
    if (!hi) return std::nullopt;
    while (static_cast<uint64_t>(*hi) - static_cast<uint64_t>(lo) > 1) {
        const int64_t mid = lo + static_cast<int64_t>((static_cast<uint64_t>(*hi) - static_cast<uint64_t>(lo)) / 2);
        if (outcome(mid) != Probe::Damaged) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return Resume{*hi, outcome(*hi) == Probe::End};
}

// The largest id an AUTOINCREMENT table ever gave, when the file still tells.
std::optional<int64_t> LargestId(sqlite3* from, const std::string& table) {
    Statement sequence(from, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
    if (!sequence) return std::nullopt;
    sqlite3_bind_text(sequence.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (sequence.Step() != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(sequence.get(), 0);
}

// A table with row ids is read in id order; after each damaged stretch the scan seeks past it. Ids of
// the event log never have gaps, so the skipped ids count its lost rows.
void CopyByRowId(sqlite3* from, const std::string& table, Statement& insert, int columns, TableTally& tally) {
    Statement scan(from, "SELECT rowid, * FROM " + Quoted(table) + " WHERE rowid >= ?1 ORDER BY rowid");
    Statement probe(from, "SELECT rowid FROM " + Quoted(table) + " WHERE rowid >= ?1 ORDER BY rowid LIMIT 1");
    if (!scan || !probe) {
        tally.whole = false;
        return;
    }
    int64_t start = std::numeric_limits<int64_t>::min();
    for (;;) {
        sqlite3_bind_int64(scan.get(), 1, start);
        std::optional<int64_t> last;
        int result;
        while ((result = scan.Step()) == SQLITE_ROW) {
            last = sqlite3_column_int64(scan.get(), 0);
            CopyRow(insert, scan.get(), 1, columns) ? ++tally.kept : ++tally.dropped;
        }
        scan.Reset();
        if (result == SQLITE_DONE) return;
        tally.whole = false;
        if (last == std::numeric_limits<int64_t>::max()) return;
        const int64_t bad = last ? *last + 1 : start;
        const std::optional<Resume> resume = NextReadable(probe, bad);
        if (!resume || resume->end) {
            // Nothing readable beyond: the ids given out up to the largest are the lost rows.
            const int64_t first = last ? bad : std::max<int64_t>(bad, 1);
            if (const auto largest = LargestId(from, table); largest && *largest >= first) {
                tally.dropped += Distance(first, *largest) + 1;
            }
            return;
        }
        // Before any row was read the lost ones start at the first id given (1).
        const int64_t first = last ? bad : std::max<int64_t>(bad, 1);
        if (resume->at > first) tally.dropped += Distance(first, resume->at);
        start = resume->at;
    }
}

// A table without row ids is read in key order up to the first damage.
void CopyInOrder(sqlite3* from, const std::string& table, Statement& insert, int columns, TableTally& tally) {
    Statement scan(from, "SELECT * FROM " + Quoted(table));
    int result = scan ? SQLITE_ROW : SQLITE_ERROR;
    while (scan && (result = scan.Step()) == SQLITE_ROW) {
        CopyRow(insert, scan.get(), 0, columns) ? ++tally.kept : ++tally.dropped;
    }
    if (result != SQLITE_DONE) tally.whole = false;
}

// The file's own definition of a table, made again in `to` only when it is one plain CREATE TABLE.
bool CreateTable(sqlite3* to, const std::string& definition) {
    if (definition.rfind("CREATE TABLE ", 0) != 0) return false;
    sqlite3_stmt* create = nullptr;
    const char* tail = nullptr;
    const bool single = sqlite3_prepare_v2(to, definition.c_str(), -1, &create, &tail) == SQLITE_OK &&
                        create != nullptr && std::string_view(tail).find_first_not_of(" \t\r\n;") == std::string_view::npos;
    const bool made = single && sqlite3_step(create) == SQLITE_DONE;
    sqlite3_finalize(create);
    return made;
}

void CopyTable(sqlite3* from, sqlite3* to, const std::string& table, const std::string& definition, TableTally& tally) {
    Statement columns(from, "SELECT * FROM " + Quoted(table));
    if (!columns || !CreateTable(to, definition)) {
        tally.whole = false;
        Log::Warning("Settings database: table {0} could not be carried over", Quoted(table));
        return;
    }
    const int count = sqlite3_column_count(columns.get());
    std::string insertSql = "INSERT INTO " + Quoted(table) + " VALUES(";
    for (int i = 0; i < count; ++i) insertSql += i == 0 ? "?" : ", ?";
    Statement insert(to, insertSql + ")");
    Statement hasRowId(from, "SELECT rowid FROM " + Quoted(table) + " LIMIT 0");
    Exec(to, "BEGIN");
    if (hasRowId) {
        CopyByRowId(from, table, insert, count, tally);
    } else {
        CopyInOrder(from, table, insert, count, tally);
    }
    Exec(to, "COMMIT");
}

void CopyOtherTables(sqlite3* from, sqlite3* to, std::vector<TableTally>& tallies) {
    Statement tables(from,
                     "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name <> 'settings' AND "
                     "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    std::vector<std::pair<std::string, std::string>> found;
    while (tables && tables.Step() == SQLITE_ROW) found.emplace_back(Text(tables.get(), 0), Text(tables.get(), 1));
    for (const auto& [name, definition] : found) {
        tallies.push_back({name});
        CopyTable(from, to, name, definition, tallies.back());
    }
}

std::string Percent(std::string_view text) {
    std::string encoded;
    for (unsigned char c : text) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7E) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        } else {
            encoded += static_cast<char>(c);
        }
    }
    return encoded;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

std::string RowsText(const TableTally& tally) {
    std::string text = std::to_string(tally.kept) + (tally.kept == 1 ? " row" : " rows");
    if (tally.dropped > 0) return text + " (" + std::to_string(tally.dropped) + " unreadable ones dropped)";
    if (!tally.whole) return text + " (some could not be read)";
    return text + " (all)";
}

}  // namespace

SalvageTally CopyReadableRows(sqlite3* from, sqlite3* to, SalvageScope scope) {
    SalvageTally tally;
    Exec(to, "BEGIN");
    CopySettings(from, to, tally.settings);
    Exec(to, "COMMIT");
    if (scope == SalvageScope::EveryTable) CopyOtherTables(from, to, tally.others);
    return tally;
}

std::string SalvageTally::Describe() const {
    std::string text = "settings: " + RowsText(settings);
    for (const TableTally& table : others) text += ", " + table.name + ": " + RowsText(table);
    return text;
}

sqlite3* OpenForReading(const fs::path& file, std::string& problem) {
    const std::string uri = "file:" + Percent(file.string());
    // Without a writable folder SQLite cannot make the log's index beside the file; read only the file then.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        int result = sqlite3_open_v2((uri + mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                     nullptr);
        if (result == SQLITE_OK) {
            result = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        }
        if (result == SQLITE_OK) return db;
        problem = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        if (IsDamage(result)) break;
    }
    return nullptr;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

std::optional<fs::path> MoveAside(const fs::path& file) {
    const std::string stamp = ".damaged-" + UtcStamp();
    fs::path aside = WithSuffix(file, stamp);
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n) aside = WithSuffix(file, stamp + "-" + std::to_string(n));
    fs::rename(file, aside, error);
    if (error) {
        Log::Error("Settings database \"{0}\" cannot be moved aside: {1}", file.string(), error.message());
        return std::nullopt;
    }
    // An empty log (left by the reading that salvaged the file) is no part of the damaged store.
    if (fs::file_size(WithSuffix(file, "-wal"), error) > 0 && !error) {
        fs::rename(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"), error);
    }
    fs::remove(WithSuffix(file, "-wal"), error);
    fs::remove(WithSuffix(file, "-shm"), error);
    return aside;
}

}  // namespace engine::settings
