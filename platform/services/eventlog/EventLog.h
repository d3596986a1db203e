#pragma once
// What left the game: every event a local service stand-in delivered, with its parameters, appended
// to the "event_log" table of the settings database and kept in memory for this run.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct DeliveredEvent {
    std::string service;  // e.g. "analytics", "gameplay-analytics", "ads", "store"
    std::string kind;     // e.g. "event", "custom_key", "impression", "purchase"
    std::string name;
    nlohmann::json params = nlohmann::json::object();
};

class EventLog {
public:
    // Without a database file the log is kept in memory only.
    explicit EventLog(std::filesystem::path databaseFile = {});
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Safe from any thread. Appended events reach the database at the next Flush (the engine flushes
    // once a frame, and the log flushes when it goes).
    void Append(DeliveredEvent event);
    void Flush();
    // This run's events, in delivery order.
    std::vector<DeliveredEvent> Events() const;
    // Every stored event, earlier runs included (empty without a database).
    std::vector<DeliveredEvent> StoredEvents() const;

private:
    struct Impl;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Impl> impl_;  // replaced by none when the database refuses events
    void FlushLocked() const;

    std::vector<DeliveredEvent> events_;
    mutable std::size_t written_ = 0;  // events_ up to here are in the database
};

}  // namespace engine
