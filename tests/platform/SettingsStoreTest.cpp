/*
 * Checks a settings store that keeps typed values under string keys in a SQLite file. Several
 * tests write through one SettingsStore, let it go out of scope and read through a second one, so
 * that what is compared came from the file. Others reach around the store: RunSql plants foreign
 * values, WriteBytes damages pages, and ReadFromOutside looks at the file through its own
 * connection. The captured log is shared state and part of what is checked, because a refused,
 * mistyped or damaged value has to leave a line while ordinary use leaves none.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "support/TempFolder.h"

using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

const std::string kLevelRecord = R"({"id":"L17","attempts":3,"time":0.0,"completed":true})";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Updates an existing file in place, so bytes outside the written range stay as they were; a
// missing file would not be created.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff offset = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs raw SQL on the store's file, standing in for another program that wrote odd values.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder)) {
        // rfind with position 0 looks at the start alone, so this is a prefix test.
        if (item.path().filename().string().rfind("settings.db.damaged-", 0) == 0) found.push_back(item.path());
    }
    return found;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Several tests require an empty capture at their end, so lines from earlier tests must be
    // dropped first.
    void SetUp() override { Log::ClearCapture(); }

    testsupport::TempFolder folder;
    fs::path file = folder / "settings.db";
};

TEST_F(SettingsStoreTest, EachKindRoundTripsAcrossReopen) {
    // The length is given explicitly because the constructor would otherwise stop at the NUL and
    // keep just the a.
    const std::string withNul("a\0b", 3);
    {
        SettingsStore store(file);
        store.SetInt("levelIndex", 12);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetFloat("volume", 0.1f);
        store.SetFloat("far", -std::numeric_limits<float>::infinity());
        store.SetString("level_L17", kLevelRecord);
        store.SetString("empty", "");
        store.SetString("utf8", "Grüße, 世界");
        store.SetString("nul", withNul);
        store.SetInt("changed", 1);
        // A key can change its kind: the string replaces the integer stored under the same name.
        store.SetString("changed", "now text");
    }
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("levelIndex"), 12);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("far"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetString("level_L17"), kLevelRecord);
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("utf8"), "Grüße, 世界");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("changed"), "now text");
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SettingsStoreTest, AbsentKeysReadTheirDefaultsQuietly) {
    SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("earnup"));
    EXPECT_EQ(store.GetInt("earnup"), 0);
    EXPECT_EQ(store.GetInt("vibration", 1), 1);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("level_L1", "fresh"), "fresh");
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SettingsStoreTest, WrongKindReadsTheDefaultWithAWarningAndKeepsTheValue) {
    SettingsStore store(file);
    store.SetString("text", "abc");
    store.SetInt("integer", 3);
    store.SetFloat("real", 2.5f);

    EXPECT_EQ(store.GetInt("text", 7), 7);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Settings key \"text\" holds a string, not an integer"));
    // There is no silent conversion: the stored 3 is not returned as 3.0 but gives the default
    // 1.5.
    EXPECT_EQ(store.GetFloat("integer", 1.5f), 1.5f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Settings key \"integer\" holds an integer, not a float"));
    EXPECT_EQ(store.GetString("real", "d"), "d");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Settings key \"real\" holds a float, not a string"));
    EXPECT_EQ(store.GetInt("real"), 0);

    EXPECT_EQ(store.GetString("text"), "abc");
    EXPECT_EQ(store.GetInt("integer"), 3);
    EXPECT_EQ(store.GetFloat("real"), 2.5f);
}

TEST_F(SettingsStoreTest, ValuesFromAnotherWriterThatFitNoKindReadAsDefaults) {
    { SettingsStore create(file); }
    // Each value is valid for SQLite but fits no getter: 1099511627776 is 2 to the power 40, a
    // blob has no kind here, and 1e300 is beyond the largest float, about 3.4e38.
    RunSql(file,
           "INSERT INTO settings(name, value) VALUES('huge', 1099511627776), ('blob', x'00ff'), "
           "('double', 1e300)");
    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("huge", -1), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"huge\" holds an integer outside the 32-bit range"));
    EXPECT_EQ(store.GetString("blob", "d"), "d");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"blob\" holds a blob"));
    EXPECT_EQ(store.GetFloat("double", 4.0f), 4.0f);
    // Keys lists rows whatever they hold, while Entries leaves out those that fit no kind.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"blob", "double", "huge"}));
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(SettingsStoreTest, NaNIsRefusedAndTheOldValueStays) {
    SettingsStore store(file);
    store.SetFloat("volume", 0.75f);
    // SQLite turns a bound NaN into NULL, so it could not be read back as a float; the write is
    // refused and 0.75 stays.
    store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "NaN cannot be stored"));
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        SettingsStore store(file);
        store.SetInt("sound", 1);
        store.SetInt("music", 1);
        store.SetString("level_L1", kLevelRecord);
        store.DeleteKey("music");
        store.DeleteKey("never-there");
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"level_L1", "sound"}));
    }
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.HasKey("music"));
        EXPECT_TRUE(store.HasKey("sound"));
        store.DeleteAll();
        store.Save();
    }
    SettingsStore store(file);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.GetInt("sound", 9), 9);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SettingsStoreTest, KeysAndValuesWithQuotesAndSqlTextAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "", "it's", "\"quoted\"", "x' OR '1'='1", "k'); DROP TABLE settings; --", "%", "_", "level_%",
    };
    SettingsStore store(file);
    for (const std::string& key : keys) store.SetString(key, key + "'; DELETE FROM settings; --");
    store.SetInt("level_L1", 5);

    // Keys match by equality: level_ is absent although two stored keys begin with it, and the
    // stored % and _ do not act as patterns.
    EXPECT_FALSE(store.HasKey("level_"));
    EXPECT_FALSE(store.HasKey("x"));
    for (const std::string& key : keys) EXPECT_EQ(store.GetString(key), key + "'; DELETE FROM settings; --") << key;
    std::vector<std::string> expected = keys;
    expected.push_back("level_L1");
    // Keys is expected in byte order, which is how std::string compares, so the sorted copy can be
    // compared directly.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store.Keys(), expected);

    store.DeleteKey("%");
    // As a pattern, % would remove all nine rows; exactly one may go, leaving eight.
    EXPECT_EQ(store.Keys().size(), expected.size() - 1);
    EXPECT_EQ(store.GetInt("level_L1"), 5);
}

TEST_F(SettingsStoreTest, EntriesGiveEachKindInKeyOrder) {
    SettingsStore store(file);
    store.SetString("c", "text");
    store.SetFloat("b", 0.25f);
    store.SetInt("a", -4);
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].kind, SettingsStore::Entry::Kind::Integer);
    EXPECT_EQ(entries[0].integer, -4);
    EXPECT_EQ(entries[1].kind, SettingsStore::Entry::Kind::Float);
    EXPECT_EQ(entries[1].real, 0.25f);
    EXPECT_EQ(entries[2].kind, SettingsStore::Entry::Kind::String);
    EXPECT_EQ(entries[2].text, "text");
}

TEST_F(SettingsStoreTest, WriteSurvivesSigkillRightAfterItReturns) {
    // The pipe lets the child say that both writes have returned, so the kill cannot come too
    // early.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test runner: it ends in _exit or waits in the loop until
    // it is killed.
    if (child == 0) {
        close(report[0]);
        auto* store = new SettingsStore(file);  // never closed: the process dies with it open
        store->SetInt("levelIndex", 41);
        store->SetString("level_L17", kLevelRecord);
        const char written = 'w';
        if (write(report[1], &written, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes poll wake and
    // read return 0, instead of a wait of the full 30 seconds.
    close(report[1]);
    pollfd wait{report[0], POLLIN, 0};
    char reported = 0;
    bool gotReport = poll(&wait, 1, 30000) == 1 && read(report[0], &reported, 1) == 1;
    // Killing and reaping come before the ASSERTs, which return from the test on failure and would
    // otherwise leave the child running.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(report[0]);
    ASSERT_TRUE(gotReport) << "the child never reported its write";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    SettingsStore store(file);
    EXPECT_EQ(store.GetInt("levelIndex"), 41);
    EXPECT_EQ(store.GetString("level_L17"), kLevelRecord);
}

struct Damage {
    const char* name;
    std::streamoff offset;  // where garbage overwrites a valid store of a few pages
    std::size_t length;
    std::size_t keptAtLeast;  // rows that must survive it
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Inherits the plain fixture and adds the parameter interface, so the file setup is shared while
// the tests without parameters stay as they are.
class DamagedSettingsStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsStoreTest, IsMovedAsideAndItsReadableRowsCarriedIntoAFreshStore) {
    {
        SettingsStore store(file);
        for (int level = 1; level <= 300; ++level) store.SetString("level_L" + std::to_string(level), kLevelRecord);
        store.SetInt("levelIndex", 3);
    }
    WriteBytes(file, std::string(GetParam().length, '\xA5'), GetParam().offset);
    // Taken after the damage, because the file moved aside must match the damaged bytes exactly.
    const std::string damaged = ReadBytes(file);
    Log::ClearCapture();

    {
        SettingsStore store(file);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "is damaged"));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "moved it aside"));
        // What was carried over is what was stored, and the line counts it.
        const std::vector<std::string> kept = store.Keys();
        for (const std::string& key : kept) {
            if (key == "levelIndex") {
                EXPECT_EQ(store.GetInt(key), 3);
            } else {
                EXPECT_EQ(store.GetString(key), kLevelRecord) << key;
            }
        }
        // The text stops at row so that it matches the singular as well as the plural.
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "settings: " + std::to_string(kept.size()) + " row")) << kept.size();
        EXPECT_GE(kept.size(), GetParam().keptAtLeast);
        // Differs from the carried 3, so the 1 read after reopening proves that the fresh store
        // kept a new write.
        store.SetInt("levelIndex", 1);
    }
    auto aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged);

    Log::ClearCapture();
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("levelIndex"), 1);
    EXPECT_TRUE(Log::Captured().empty());
}

// In the third case the garbage covers bytes 8300 to 8363, and at least 250 of the 301 rows must
// survive; the first two demand no minimum.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedSettingsStoreTest,
                         // The header; a whole page; cell offsets within a page (caught by the integrity check).
                         ::testing::Values(Damage{"NotADatabase", 0, 4096, 0}, Damage{"DamagedPage", 4096, 4096, 0},
                                           Damage{"DamagedCells", 8192 + 108, 64, 250}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, CreatesAMissingFolder) {
    fs::path nested = folder / "a" / "b" / "settings.db";
    { SettingsStore(nested).SetInt("first_start", 1); }
    // The temporary store above closed at the end of its statement, so this read goes through a
    // new one.
    EXPECT_EQ(SettingsStore(nested).GetInt("first_start"), 1);
}

TEST_F(SettingsStoreTest, AnUnusableFileFallsBackToMemoryWithAnErrorLine) {
    SettingsStore store(folder.path());  // a folder cannot be a database file
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot be opened"));
    store.SetInt("sound", 1);
    EXPECT_EQ(store.GetInt("sound"), 1);
    // Failing to open is not treated as damage: nothing is moved aside.
    EXPECT_TRUE(MovedAside(folder.path()).empty());
}

// What another connection reads for the key right now, or "" when it finds none.
std::string ReadFromOutside(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string value;
    // Read-only mode keeps the probe from creating or changing the file it observes.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE name = ?1", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // sqlite3_column_text converts numbers, so the integer 3 comes back as the text 3.
        if (sqlite3_step(statement) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // Both calls accept null, so a failed open or prepare needs no separate exit; the statement
    // must go before its connection.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

TEST_F(SettingsStoreTest, EachCommittedWriteIsAnnouncedOnceAfterItReachedTheFile) {
    SettingsStore store(file);
    std::vector<std::string> seen;  // what another reader found at each announcement
    // A separate connection sees committed data, so finding the new value during the announcement
    // proves that the commit came first.
    store.OnDurableWrite([&] { seen.push_back(ReadFromOutside(file, "level")); });
    store.SetInt("level", 3);
    store.SetString("level", "L4");
    store.SetFloat("volume", 0.5f);
    store.DeleteKey("level");
    store.SetInt("level", 5);
    store.DeleteAll();
    // Six writes give six entries: the volume write repeats L4 because level is unchanged, and
    // both deletions leave nothing to find.
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "L4", "L4", "", "5", ""}));
}

TEST_F(SettingsStoreTest, RefusedWritesAndTheInMemoryFallbackAnnounceNothing) {
    int announced = 0;
    SettingsStore store(file);
    store.OnDurableWrite([&] { ++announced; });
    store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    SettingsStore inMemory(folder.path());  // a folder cannot be a database file
    inMemory.OnDurableWrite([&] { ++announced; });
    inMemory.SetInt("sound", 1);
    // An empty function removes the listener, so the valid write that follows is not counted.
    store.OnDurableWrite({});
    store.SetInt("sound", 1);
    EXPECT_EQ(announced, 0);
}

}  // namespace
