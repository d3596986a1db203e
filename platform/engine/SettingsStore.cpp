#include "platform/engine/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/engine/ResourcePath.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A stored value of none of the three kinds (a blob or null from another writer, or a number that does
// not fit the 32-bit forms), described for the warning line.
struct Unusable {
    const char* description;
};
using Value = std::variant<int32_t, float, std::string, Unusable>;

const char* Describe(const Value& value) {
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
            if (integer < std::numeric_limits<int32_t>::min() || integer > std::numeric_limits<int32_t>::max()) {
                return Unusable{"an integer outside the 32-bit range"};
            }
            return static_cast<int32_t>(integer);
        }
        case SQLITE_FLOAT: {
            double real = sqlite3_column_double(statement, column);
            if (std::isfinite(real) && std::fabs(real) > FLT_MAX) return Unusable{"a float outside the 32-bit range"};
            return static_cast<float>(real);
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        }
        case SQLITE_BLOB: return Unusable{"a blob"};
        default: return Unusable{"null"};
    }
}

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
    sqlite3_stmt* Statement() const { return statement_; }

private:
    Use& Check(int result) {
        if (bindResult_ == SQLITE_OK) bindResult_ = result;
        return *this;
    }
    sqlite3_stmt* statement_;
    int bindResult_ = SQLITE_OK;
};

bool IsDamage(int result) {
    int primary = result & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class OpenResult { Ok, Damaged, Failed };

struct OpenOutcome {
    OpenResult result;
    std::string problem;
};

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Renames the damaged file (and its write-ahead log, which must not be replayed onto a fresh file) to
// "<file>.damaged-<UTC time>". Returns the new name, or nullopt with an error line.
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
    if (fs::exists(WithSuffix(file, "-wal"), error)) {
        fs::rename(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"), error);
    }
    fs::remove(WithSuffix(file, "-shm"), error);
    return aside;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

}  // namespace

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    bool onDisk = false;  // false for the in-memory fallback, whose writes are never durable
    std::function<void()> onDurableWrite;

    // Opens the file, moving a damaged one aside; an unusable file gives a store in memory.
    static std::unique_ptr<Impl> Create(const fs::path& file);

    ~Impl() {
        for (sqlite3_stmt* statement : {select, upsert, remove, removeAll, selectAll}) sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    OpenOutcome Open(const std::string& name) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int result = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (result != SQLITE_OK) return Failure(result);
        // Another connection (a service stand-in) may hold the write lock for a moment.
        sqlite3_busy_timeout(db, 1000);
        std::string check;
        if ((result = Exec("PRAGMA quick_check(3)", &check)) != SQLITE_OK) return Failure(result);
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');  // keep the log line one line
            return {OpenResult::Damaged, "integrity check: " + check};
        }
        // WAL with a full sync makes each commit one append and one fsync of the log: durable and the
        // fastest durable choice.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
            if ((result = Exec(sql)) != SQLITE_OK) return Failure(result);
        }
        bool prepared = Prepare("SELECT value FROM settings WHERE name = ?1", select) &&
                        Prepare("INSERT INTO settings(name, value) VALUES(?1, ?2) "
                                "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                                upsert) &&
                        Prepare("DELETE FROM settings WHERE name = ?1", remove) &&
                        Prepare("DELETE FROM settings", removeAll) &&
                        Prepare("SELECT name, value FROM settings ORDER BY name", selectAll);
        if (!prepared) return Failure(sqlite3_errcode(db));
        return {OpenResult::Ok, ""};
    }

    OpenOutcome Failure(int result) {
        std::string problem = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        return {IsDamage(result) ? OpenResult::Damaged : OpenResult::Failed, problem};
    }

    // Runs every step of one statement; the first column of each row goes to `rows`, joined by "; ".
    int Exec(const char* sql, std::string* rows = nullptr) {
        sqlite3_stmt* statement = nullptr;
        int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (result == SQLITE_OK && (result = sqlite3_step(statement)) == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(statement, 0); rows != nullptr && text != nullptr) {
                *rows += (rows->empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(text));
            }
            result = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        return result == SQLITE_DONE ? SQLITE_OK : result;
    }

    bool Prepare(const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    }

    // The stored value, or nullopt when the key is absent (or the read failed, with an error line).
    std::optional<Value> Fetch(const std::string& key) {
        Use use(select);
        int result = use.Bind(1, key).Step();
        if (result == SQLITE_ROW) return ReadValue(select, 0);
        if (result != SQLITE_DONE) LogFailure("read of key " + QuotedForLog(key));
        return std::nullopt;
    }

    template <typename T>
    void Put(const std::string& key, T value) {
        Use use(upsert);
        if (use.Bind(1, key).Bind(2, value).Step() != SQLITE_DONE) {
            LogFailure("write of key " + QuotedForLog(key));
            return;
        }
        Committed();
    }

    void Delete(const std::string& key) {
        Use use(remove);
        if (use.Bind(1, key).Step() != SQLITE_DONE) {
            LogFailure("deletion of key " + QuotedForLog(key));
            return;
        }
        Committed();
    }

    void DeleteAll() {
        Use use(removeAll);
        if (use.Step() != SQLITE_DONE) {
            LogFailure("deletion of all keys");
            return;
        }
        Committed();
    }

    // Every durable commit ends here.
    void Committed() const {
        if (onDisk && onDurableWrite) onDurableWrite();
    }

    // Calls `row` with each (key, value) in key order.
    template <typename Row>
    void ForEachRow(Row row) {
        Use use(selectAll);
        int result;
        while ((result = use.Step()) == SQLITE_ROW) {
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAll, 0));
            row(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(selectAll, 0))), selectAll);
        }
        if (result != SQLITE_DONE) LogFailure("listing of keys");
    }

    void LogFailure(std::string_view what) const {
        Log::Error("Settings {0} failed: {1}", what, sqlite3_errmsg(db));
    }
};

std::unique_ptr<SettingsStore::Impl> SettingsStore::Impl::Create(const fs::path& file) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    auto impl = std::make_unique<Impl>();
    OpenOutcome outcome = impl->Open(file.string());
    if (outcome.result == OpenResult::Damaged) {
        impl.reset();
        if (std::optional<fs::path> aside = MoveAside(file)) {
            Log::Error(
                "Settings database \"{0}\" is damaged ({1}); moved it aside to \"{2}\" and started a fresh store",
                file.string(), outcome.problem, aside->string());
            impl = std::make_unique<Impl>();
            outcome = impl->Open(file.string());
        }
    }
    if (outcome.result == OpenResult::Ok) {
        impl->onDisk = true;
        return impl;
    }
    Log::Error("Settings database \"{0}\" cannot be opened ({1}); settings are kept in memory and will not persist",
               file.string(), outcome.problem);
    impl = std::make_unique<Impl>();
    impl->Open(":memory:");
    return impl;
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)), impl_(Impl::Create(file_)) {}

SettingsStore::~SettingsStore() = default;

namespace {

template <typename T>
std::optional<T> Typed(const std::optional<Value>& value, const std::string& key, const char* wanted) {
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    if (std::holds_alternative<Unusable>(*value)) {
        Log::Warning("Settings key {0} holds {1}; reading the default", QuotedForLog(key), Describe(*value));
    } else {
        Log::Warning("Settings key {0} holds {1}, not {2}; reading the default", QuotedForLog(key), Describe(*value),
                     wanted);
    }
    return std::nullopt;
}

}  // namespace

bool SettingsStore::HasKey(const std::string& key) const { return impl_->Fetch(key).has_value(); }

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return Typed<int32_t>(impl_->Fetch(key), key, "an integer").value_or(defaultValue);
}

void SettingsStore::SetInt(const std::string& key, int32_t value) { impl_->Put(key, value); }

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    return Typed<float>(impl_->Fetch(key), key, "a float").value_or(defaultValue);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        Log::Warning("Settings key {0}: NaN cannot be stored; the value is left as it was", QuotedForLog(key));
        return;
    }
    impl_->Put(key, value);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Typed<std::string>(impl_->Fetch(key), key, "a string").value_or(defaultValue);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) { impl_->Put(key, value); }

void SettingsStore::DeleteKey(const std::string& key) { impl_->Delete(key); }

void SettingsStore::DeleteAll() { impl_->DeleteAll(); }

void SettingsStore::Save() {}

void SettingsStore::OnDurableWrite(std::function<void()> listener) { impl_->onDurableWrite = std::move(listener); }

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    impl_->ForEachRow([&](std::string key, sqlite3_stmt*) { keys.push_back(std::move(key)); });
    return keys;
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
    std::vector<Entry> entries;
    impl_->ForEachRow([&](std::string key, sqlite3_stmt* row) {
        Value value = ReadValue(row, 1);
        Entry entry{};
        entry.key = std::move(key);
        if (auto* integer = std::get_if<int32_t>(&value)) {
            entry.kind = Entry::Kind::Integer;
            entry.integer = *integer;
        } else if (auto* real = std::get_if<float>(&value)) {
            entry.kind = Entry::Kind::Float;
            entry.real = *real;
        } else if (auto* text = std::get_if<std::string>(&value)) {
            entry.kind = Entry::Kind::String;
            entry.text = std::move(*text);
        } else {
            Log::Warning("Settings key {0} holds {1}; left out", QuotedForLog(entry.key), Describe(value));
            return;
        }
        entries.push_back(std::move(entry));
    });
    return entries;
}

}  // namespace engine
