// A settings database with one damaged page, in the settings table or in the event log that shares the
// file: every row on the other pages is carried into the fresh store, and the error line counts them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "platform/services/eventlog/EventLog.h"
#include "support/TempFolder.h"

using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// The rows seeded per table. The test's expected log lines spell these two counts out as
// "settings: 300 rows (all)" and "event_log: 2000 rows (all)", so a change here must be made there
// too.
constexpr int kSettings = 300;
constexpr int kEvents = 2000;
// Must equal the page size of the database file, because Garble turns page numbers into byte
// offsets with it. With another value the garbage would straddle pages or land on the wrong one,
// and the expected losses would no longer match.
constexpr int kPageSize = 4096;

// The prefix is seven characters long, and the test recovers n with substr(7): "level_L12" gives
// 12.
std::string Key(int n) { return "level_L" + std::to_string(n); }
std::string Record(int n) { return R"({"id":"L)" + std::to_string(n) + R"(","attempts":2,"time":0.0,"completed":true})"; }

struct Page {
    int64_t number = 0;
    int64_t cells = 0;
};

// The leaf pages of a table in file order, with the rows each holds.
std::vector<Page> LeafPages(const fs::path& file, const char* table) {
    std::vector<Page> pages;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    // dbstat exists only in an SQLite built with it. Without it the prepare fails, the null
    // statement yields no rows, and the empty list stops the test at its check for three leaves.
    sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno", -1,
                       &query, nullptr);
    sqlite3_bind_text(query, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(query) == SQLITE_ROW) pages.push_back({sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1)});
    // The statement has to go first: sqlite3_close refuses a connection that still has one open.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return pages;
}

// SQLite numbers pages from 1, so page 3 starts at byte 8192. Opening for both reading and writing
// keeps the rest of the file, where opening for writing alone would truncate it. The page's own
// header is overwritten along with its rows.
void Garble(const fs::path& file, int64_t page) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp((page - 1) * kPageSize);
    const std::string garbage(kPageSize, '\xA5');
    out.write(garbage.data(), kPageSize);
}

enum class Which { First, Middle, Last };

struct Case {
    const char* name;
    const char* table;
    Which leaf;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SettingsSalvageTest : public ::testing::TestWithParam<Case> {
protected:
    // The inner scope ends the write group and then the store before the event log opens the same
    // file. The log in turn is gone when SetUp returns, so neither object is alive while the test
    // overwrites a page.
    void SetUp() override {
        {
            SettingsStore store(file);
            SettingsStore::WriteGroup seed(store);
            for (int n = 1; n <= kSettings; ++n) store.SetString(Key(n), Record(n));
        }
        engine::EventLog events(file);
        for (int n = 1; n <= kEvents; ++n) events.Append({"analytics", "event", "level_start", {{"n", n}}});
    }

    testsupport::TempFolder folder;
    // Built from folder, so it must stay declared after it.
    fs::path file = folder / "settings.sqlite";
};

TEST_P(SettingsSalvageTest, KeepsEveryRowOffTheDamagedPage) {
    const std::vector<Page> leaves = LeafPages(file, GetParam().table);
    // With three leaves or more, First, Middle and Last are three different pages: for exactly
    // three, the middle index is 3 / 2 = 1.
    ASSERT_GE(leaves.size(), 3u);
    const Page damaged = GetParam().leaf == Which::First  ? leaves.front()
                         : GetParam().leaf == Which::Last ? leaves.back()
                                                          : leaves[leaves.size() / 2];
    Garble(file, damaged.number);
    const bool settingsHit = std::string(GetParam().table) == "settings";
    // The cell count read before the damage is the exact loss expected, and only the table that
    // owns the page loses anything.
    const int64_t settingsKept = kSettings - (settingsHit ? damaged.cells : 0);
    const int64_t eventsKept = kEvents - (settingsHit ? 0 : damaged.cells);
    // Cleared after the seeding, so the lines checked below can only come from reopening the
    // damaged file.
    Log::ClearCapture();

    SettingsStore store(file);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "is damaged"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "moved it aside"));
    EXPECT_EQ(static_cast<int64_t>(store.Keys().size()), settingsKept);
    for (const std::string& key : store.Keys()) EXPECT_EQ(store.GetString(key), Record(std::stoi(key.substr(7)))) << key;
    if (settingsHit) {
        // The two tables report a loss differently: settings says only that some rows could not be
        // read, while the event log names the number dropped.
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "settings: " + std::to_string(settingsKept) + " rows (some could not be read)"));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "event_log: 2000 rows (all)"));
    } else {
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "settings: 300 rows (all)"));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "event_log: " + std::to_string(eventsKept) + " rows (" +
                                                        std::to_string(damaged.cells) + " unreadable ones dropped)"));
    }

    // The carried event log keeps its order and goes on numbering after the largest id it ever gave.
    engine::EventLog events(file);
    events.Append({"analytics", "event", "after_salvage"});
    const std::vector<engine::DeliveredEvent> stored = events.StoredEvents();
    ASSERT_EQ(static_cast<int64_t>(stored.size()), eventsKept + 1);
    EXPECT_EQ(stored.back().name, "after_salvage");
    std::set<int> numbers;
    // The last event is left out because it was appended without an "n". A set as large as the
    // kept count proves that no event was carried over twice.
    for (std::size_t i = 0; i + 1 < stored.size(); ++i) numbers.insert(stored[i].params["n"].get<int>());
    EXPECT_EQ(static_cast<int64_t>(numbers.size()), eventsKept);
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingsSalvageTest,
                         ::testing::Values(Case{"FirstSettingsLeaf", "settings", Which::First},
                                           Case{"MiddleSettingsLeaf", "settings", Which::Middle},
                                           Case{"LastSettingsLeaf", "settings", Which::Last},
                                           Case{"FirstEventLeaf", "event_log", Which::First},
                                           Case{"MiddleEventLeaf", "event_log", Which::Middle},
                                           Case{"LastEventLeaf", "event_log", Which::Last}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
