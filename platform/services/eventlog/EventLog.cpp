#include "platform/services/eventlog/EventLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsConnection.h"

namespace engine {

struct EventLog::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool oldEventsDropped = false;
    ~Impl() {
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
};

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS event_log (seq INTEGER PRIMARY KEY AUTOINCREMENT, at TEXT DEFAULT "
    "(strftime('%Y-%m-%dT%H:%M:%fZ','now')), service TEXT, kind TEXT, name TEXT, params TEXT)";

constexpr const char* kInsert = "INSERT INTO event_log (service, kind, name, params) VALUES (?, ?, ?, ?)";

// The table is a record for looking back over recent play; unbounded it would lengthen every start (the
// store's check reads the whole file) and fill the phone, so only the newest events are kept.
constexpr int kKeptEvents = 20000;

constexpr const char* kOlderEvents = "FROM event_log WHERE seq <= (SELECT max(seq) FROM event_log) - ?1";

// Whether the statement (with the kept count bound) gave a row, or ended without one; nullopt on failure.
std::optional<bool> StepWithKeptCount(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    sqlite3_bind_int(statement, 1, kKeptEvents);
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    return std::nullopt;
}

// Looked for first, so a store opened read-only is not written to.
void DropOldEvents(sqlite3* db) {
    const std::optional<bool> any = StepWithKeptCount(db, std::string("SELECT 1 ") + kOlderEvents + " LIMIT 1");
    if (any == false) return;
    if (!any || !StepWithKeptCount(db, std::string("DELETE ") + kOlderEvents)) {
        Log::Warning("Event log: older events could not be dropped: {0}", sqlite3_errmsg(db));
    }
}

}  // namespace

EventLog::EventLog(std::filesystem::path databaseFile) : impl_(std::make_unique<Impl>()) {
    if (databaseFile.empty()) return;
    if (sqlite3_open(databaseFile.string().c_str(), &impl_->db) != SQLITE_OK ||
        sqlite3_busy_timeout(impl_->db, 2000) != SQLITE_OK ||
        // A record of what left the game, not progress: surviving the process is enough, so it skips the
        // fsync that every settings write pays.
        sqlite3_exec(impl_->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(impl_->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(impl_->db, kInsert, -1, &impl_->insert, nullptr) != SQLITE_OK) {
        Log::Error("Event log unavailable in {0}: {1}; events are kept in memory only", databaseFile.string(),
                   impl_->db ? sqlite3_errmsg(impl_->db) : "cannot open");
        impl_ = std::make_unique<Impl>();
    }
}

EventLog::~EventLog() { Flush(); }

void EventLog::Append(DeliveredEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void EventLog::Flush() {
    std::lock_guard lock(mutex_);
    FlushLocked();
}

// One transaction for everything appended since the last flush: a commit per event would cost more
// than the event itself. A database that refuses the events (a read-only folder, a full disk) is left
// alone for the rest of the run after one warning, rather than tried again every frame; a passing
// failure (another connection holding the lock too long) costs only that flush.
void EventLog::FlushLocked() const {
    if (!impl_->insert) {
        written_ = events_.size();
        return;
    }
    if (!impl_->oldEventsDropped) {
        // Here rather than on opening, so it is not paid before the first frame.
        impl_->oldEventsDropped = true;
        DropOldEvents(impl_->db);
    }
    if (written_ == events_.size()) return;
    int result = sqlite3_exec(impl_->db, "BEGIN", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK) result = InsertUnwritten(impl_->db, impl_->insert, written_);
    if (result == SQLITE_OK) result = sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK) return;
    const bool refused = settings::IsRefusal(result);
    Log::Warning("Event log write failed: {0}{1}", sqlite3_errmsg(impl_->db),
                 refused ? "; events are kept in memory only" : "");
    if (sqlite3_get_autocommit(impl_->db) == 0) sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    written_ = events_.size();
    if (refused) impl_ = std::make_unique<Impl>();
}

int EventLog::InsertUnwritten(sqlite3* db, sqlite3_stmt* insert, std::size_t& next) const {
    for (; next < events_.size(); ++next) {
        const DeliveredEvent& event = events_[next];
        const std::string params = event.params.dump();
        sqlite3_bind_text(insert, 1, event.service.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, event.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, event.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, params.c_str(), -1, SQLITE_TRANSIENT);
        const int result = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (result != SQLITE_DONE) return sqlite3_errcode(db);
    }
    return SQLITE_OK;
}

// A log kept in memory has nothing to add; its events stay out of the database as before.
bool EventLog::WriteInto(sqlite3* db) {
    std::lock_guard lock(mutex_);
    if (!impl_->insert) return true;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr) != SQLITE_OK) return false;
    inCommit_ = written_;
    const int result = InsertUnwritten(db, insert, inCommit_);
    sqlite3_finalize(insert);
    return result == SQLITE_OK;
}

void EventLog::Committed(bool durable) {
    std::lock_guard lock(mutex_);
    if (durable) written_ = std::max(written_, inCommit_);
}

std::vector<DeliveredEvent> EventLog::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<DeliveredEvent> EventLog::StoredEvents() const {
    std::lock_guard lock(mutex_);
    FlushLocked();
    std::vector<DeliveredEvent> stored;
    if (!impl_->db) return stored;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "SELECT service, kind, name, params FROM event_log ORDER BY seq", -1, &select,
                           nullptr) != SQLITE_OK) {
        return stored;
    }
    auto column = [select](int i) {
        const unsigned char* text = sqlite3_column_text(select, i);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    };
    while (sqlite3_step(select) == SQLITE_ROW) {
        auto params = nlohmann::json::parse(column(3), nullptr, false);
        stored.push_back({column(0), column(1), column(2), params.is_discarded() ? nlohmann::json::object() : params});
    }
    sqlite3_finalize(select);
    return stored;
}

}  // namespace engine
