#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/services/eventlog/EventLog.h"
#include "support/FaultInjectingVfs.h"
#include "support/TempFolder.h"

TEST(EventLog, KeepsThisRunsEventsAndStoresThemBesideTheSettings) {
    testsupport::TempFolder dir;
    const auto database = dir / "settings.sqlite";
    engine::SettingsStore store(database);
    store.SetInt("levelIndex", 3);
    {
        // No Flush() is called here, so the reopened log below finds the two events just because
        // leaving this scope writes them out.
        engine::EventLog log(database);
        log.Append({"analytics", "event", "level_start", {{"level", "L1"}}});
        log.Append({"ads", "impression", "DefaultInterstitial"});
        ASSERT_EQ(log.Events().size(), 2u);
        EXPECT_EQ(log.Events()[0].params["level"], "L1");
    }
    engine::EventLog reopened(database);
    EXPECT_TRUE(reopened.Events().empty());  // this run has delivered nothing yet
    const auto stored = reopened.StoredEvents();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].service, "ads");
    EXPECT_EQ(stored[1].name, "DefaultInterstitial");
    EXPECT_EQ(stored[0].params, nlohmann::json({{"level", "L1"}}));
    EXPECT_EQ(store.GetInt("levelIndex"), 3);  // the settings table is untouched
}

TEST(EventLog, WithoutADatabaseKeepsEventsInMemory) {
    engine::EventLog log;
    log.Append({"store", "purchase", "remove_ads"});
    EXPECT_EQ(log.Events().size(), 1u);
    EXPECT_TRUE(log.StoredEvents().empty());
}

// A full disk refuses every flush: one warning, then the events stay in memory without another word.
TEST(EventLog, ADatabaseThatRefusesEventsIsLeftAloneAfterOneWarning) {
    // Declared before the log, so it is destroyed after it and is still in place for whatever the
    // log writes on closing.
    testsupport::FaultInjectingVfs vfs;
    testsupport::TempFolder dir;
    engine::EventLog log(dir / "settings.sqlite");
    engine::Log::ClearCapture();
    vfs.SetDiskFull(true);
    // Three rounds are needed: a single refused flush could not show that the warning is not
    // repeated.
    for (int frame = 0; frame < 3; ++frame) {
        log.Append({"analytics", "event", "level_start"});
        log.Flush();
    }
    vfs.SetDiskFull(false);
    EXPECT_EQ(log.Events().size(), 3u);
    int warnings = 0;
    for (const auto& line : engine::Log::Captured()) warnings += line.text.find("Event log write failed") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "events are kept in memory only"));
}

// A run keeps only the newest 20,000 events of the runs before it, so the file stops growing.
TEST(EventLog, TheNextRunKeepsOnlyTheNewestEvents) {
    testsupport::TempFolder dir;
    const auto database = dir / "settings.sqlite";
    constexpr int kWritten = 20005;
    {
        engine::EventLog log(database);
        for (int i = 0; i < kWritten; ++i) log.Append({"analytics", "event", std::to_string(i)});
        log.Flush();
        // The run that wrote the events still sees all 20,005, so the limit does not cut into a
        // run's own events.
        EXPECT_EQ(log.StoredEvents().size(), static_cast<std::size_t>(kWritten));
    }
    engine::EventLog next(database);
    next.Append({"analytics", "event", "after"});
    next.Flush();
    const auto stored = next.StoredEvents();
    // The five oldest of the earlier run, "0" to "4", are gone, which leaves 20,000 starting at
    // "5"; this run's "after" comes on top and makes 20,001.
    ASSERT_EQ(stored.size(), 20001u);
    EXPECT_EQ(stored.front().name, "5");
    EXPECT_EQ(stored.back().name, "after");
}

namespace {

// Events another reader of the file sees, as the next start would after a kill: what is durable.
std::vector<std::string> DurableNames(const std::filesystem::path& database) {
    std::vector<std::string> names;
    for (const auto& event : engine::EventLog(database).StoredEvents()) names.push_back(event.name);
    return names;
}

// The settings and the event log on one database, the log joining each settings commit.
class EventLogBesideSettings : public ::testing::Test {
protected:
    EventLogBesideSettings() { store.SetCommitCompanion(&log); }
    ~EventLogBesideSettings() override { store.SetCommitCompanion(nullptr); }

    testsupport::TempFolder dir;
    const std::filesystem::path database = dir / "settings.sqlite";
    engine::SettingsStore store{database};
    engine::EventLog log{database};
};

}  // namespace

// A mark stored for a report (a purchase's revenue, a replayed start-up event) must not reach the disk
// before the report: the settings commit takes the events appended so far with it.
TEST_F(EventLogBesideSettings, ASettingsCommitTakesTheEventsAppendedBeforeIt) {
    log.Append({"analytics", "event", "iap_revenue"});
    EXPECT_TRUE(DurableNames(database).empty()) << "not before a flush or a commit";
    {
        engine::SettingsStore::WriteGroup group(store);
        log.Append({"analytics", "event", "app_revenue"});
        store.SetString("AnalyticsReportedPurchases", "[\"LS.1\"]");
        EXPECT_TRUE(DurableNames(database).empty()) << "the group has not ended";
    }
    EXPECT_EQ(DurableNames(database), (std::vector<std::string>{"iap_revenue", "app_revenue"}));
    log.Append({"analytics", "event", "level_start"});
    log.Flush();
    EXPECT_EQ(DurableNames(database), (std::vector<std::string>{"iap_revenue", "app_revenue", "level_start"}))
        << "each event once";
}

// The events' table gone (another writer, a damaged file): the settings change is still committed, with
// a warning, and the events stay in the log's own hands.
TEST_F(EventLogBesideSettings, ASettingsCommitGoesOnWhenTheEventsCannotJoinIt) {
    engine::Log::ClearCapture();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE event_log RENAME TO event_log_aside", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    log.Append({"analytics", "event", "iap_revenue"});
    store.SetInt("removeAds", 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Settings commit goes on without its companion rows"));
    EXPECT_EQ(engine::SettingsStore(database).GetInt("removeAds"), 1);
    EXPECT_EQ(log.Events().size(), 1u);
}
