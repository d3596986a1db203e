#pragma once
// What left the game: every event a local service stand-in delivered, with its parameters, appended
// to the "event_log" table of the settings database and kept in memory for this run.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/SettingsStore.h"

struct sqlite3_stmt;

namespace engine {

struct DeliveredEvent {
    std::string service;  // e.g. "analytics", "gameplay-analytics", "ads", "store"
    std::string kind;     // e.g. "event", "custom_key", "impression", "purchase"
    std::string name;
    nlohmann::json params = nlohmann::json::object();
};

// As the settings store's commit companion (on the same file), the events appended so far go into each
// settings commit, so a mark stored for a report is never on the disk without the report.
class EventLog : public SettingsStore::CommitCompanion {
public:
    // Without a database file the log is kept in memory only.
    explicit EventLog(std::filesystem::path databaseFile = {});
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Safe from any thread. Appended events reach the database at the next Flush (the engine flushes
    // once a frame, and the log flushes when it goes) or with the next settings commit, if sooner.
    void Append(DeliveredEvent event);
    void Flush();
    // This run's events, in delivery order.
    std::vector<DeliveredEvent> Events() const;
    // Every stored event, earlier runs included (empty without a database).
    std::vector<DeliveredEvent> StoredEvents() const;

    bool WriteInto(sqlite3* db) override;
    void Committed(bool durable) override;

private:
    struct Impl;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Impl> impl_;  // replaced by none when the database refuses events
    void FlushLocked() const;
    // Inserts events_ from written_ on through `insert`; SQLITE_OK or the first error.
    int InsertUnwritten(sqlite3* db, sqlite3_stmt* insert, std::size_t& next) const;

    std::vector<DeliveredEvent> events_;
    mutable std::size_t written_ = 0;  // events_ up to here are in the database
    std::size_t inCommit_ = 0;         // events_ up to here went into the settings commit under way
};

}  // namespace engine
