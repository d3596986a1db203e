// Write groups of the settings store under a file layer that counts, fails and freezes writes and syncs:
// the keys of one change reach the disk together or not at all, whatever point of the commit fails.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "support/FaultInjectingVfs.h"
#include "support/TempFolder.h"

using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
using testsupport::FaultInjectingVfs;
namespace fs = std::filesystem;

namespace {

using Point = FaultInjectingVfs::Point;

// The two records share id and time and differ in attempts and completed, so comparing the whole
// string is enough to tell which one is stored.
const std::string kOldRecord = R"({"id":"L3","attempts":1,"time":0.0,"completed":false})";
const std::string kNewRecord = R"({"id":"L3","attempts":4,"time":0.0,"completed":true})";

// The three keys of a solve, before and after it.
void StoreOld(SettingsStore& store) {
    // The group ends when this object is destroyed on return. A write moved out of its scope would
    // become a commit of its own.
    SettingsStore::WriteGroup group(store);
    store.SetString("level_L3", kOldRecord);
    store.SetInt("levelIndex", 2);
    store.SetInt("completedLevels", 2);
}

// The commit runs as the group is destroyed, so a fault or callback must be set on the file layer
// before this call. By the time it returns the commit has succeeded or failed.
void Solve(SettingsStore& store) {
    SettingsStore::WriteGroup group(store);
    store.SetString("level_L3", kNewRecord);
    store.SetInt("levelIndex", 3);
    store.SetInt("completedLevels", 3);
}

enum class State { Old, New, Mixed };

// All three keys must agree for Old or New. The new record beside levelIndex 2, for example, is
// Mixed, which is the torn state these tests look for.
State StateOf(const SettingsStore& store) {
    const std::string record = store.GetString("level_L3");
    const int index = store.GetInt("levelIndex");
    const int completed = store.GetInt("completedLevels");
    if (record == kOldRecord && index == 2 && completed == 2) return State::Old;
    if (record == kNewRecord && index == 3 && completed == 3) return State::New;
    return State::Mixed;
}

const char* Name(State state) { return state == State::Old ? "old" : state == State::New ? "new" : "a mix"; }

// Each comparison adds 0 or 1. An empty text is found at position 0 of any line, so it counts
// every line of the given level.
int CountLines(LogLevel level, std::string_view text) {
    int count = 0;
    for (const auto& line : Log::Captured()) count += line.level == level && line.text.find(text) != std::string::npos;
    return count;
}

// Binary mode stops line-end translation, so two results can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsWriteGroupTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }

    FaultInjectingVfs vfs;  // first, so it outlives every connection of the test
    testsupport::TempFolder folder;
    // This only names the path, and no database exists until a store opens it. It is built from
    // folder, so it must be declared after it.
    fs::path file = folder / "settings.db";
};

TEST_F(SettingsWriteGroupTest, AGroupIsOneDurableCommitSeenWholeByOthersAtItsEnd) {
    SettingsStore store(file);
    StoreOld(store);
    SettingsStore other(file);  // another connection, as a second process would read the file
    int announced = 0;
    store.OnDurableWrite([&] { ++announced; });
    // Clears the syncs counted while the old state was stored and the second connection opened, so
    // the counts below belong to the group alone.
    vfs.Reset();
    {
        SettingsStore::WriteGroup outer(store);
        store.SetString("level_L3", kNewRecord);
        {
            // The inner group ends before the checks that follow, so they also show that closing a
            // nested group commits nothing while the outer one is open.
            SettingsStore::WriteGroup inner(store);
            store.SetInt("levelIndex", 3);
        }
        store.SetInt("completedLevels", 3);
        EXPECT_EQ(StateOf(store), State::New) << "the group reads its own writes";
        EXPECT_EQ(StateOf(other), State::Old) << "nothing is seen before the outermost group ends";
        EXPECT_EQ(vfs.Count(Point::Sync), 0);
        EXPECT_EQ(announced, 0);
    }
    EXPECT_EQ(vfs.Count(Point::Sync), 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(StateOf(other), State::New);

    vfs.Reset();
    store.SetInt("levelIndex", 4);
    store.SetInt("completedLevels", 4);
    EXPECT_EQ(vfs.Count(Point::Sync), 2) << "outside a group each write is durable on its own";
    // The counter was not reset with the file layer: one call came from the group and one from
    // each of the two single writes, which makes 3.
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(Log::Captured().empty());
}

// One way for a commit to fail: result is the SQLite error code that the file layer returns at the
// chosen kind of point.
struct Fault {
    const char* name;
    Point point;
    int result;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure message in
// place of the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class FailingCommitTest : public SettingsWriteGroupTest, public ::testing::WithParamInterface<Fault> {};

// Each write and sync of the solve fails in turn; the store on the disk keeps the old state whole, and
// the run goes on from memory with the new one.
TEST_P(FailingCommitTest, LeavesTheOldStateWholeOnTheDisk) {
    // Holds the last n at which the fault fired. If a solve made one sync, n = 1 would fail it, n
    // = 2 would never fire, and the loop would end with points at 1.
    int points = 0;
    for (int n = 1;; ++n) {
        // Each round needs its own file, because a round must start from the old state in a store
        // that still accepts changes.
        const fs::path attempt = folder / ("settings-" + std::to_string(n) + ".db");
        SettingsStore store(attempt);
        StoreOld(store);
        Log::ClearCapture();
        // The reset comes after StoreOld and before FailAt, so n counts the points of the solve
        // and not those of the preparation.
        vfs.Reset();
        vfs.FailAt(GetParam().point, n, GetParam().result);
        int announced = 0;
        store.OnDurableWrite([&] { ++announced; });
        Solve(store);
        // This must come before the expectations: when no fault fired, the solve was committed
        // normally and none of them would hold.
        if (!vfs.Fired()) break;
        points = n;
        EXPECT_EQ(announced, 0) << n;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "the 3 changes made together are kept in memory only")) << n;
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "takes no more changes: progress cannot be saved")) << n;
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(StateOf(store), State::New) << "the run reads what it wrote, at point " << n;
        // A write after the failure must still be readable. The default of 1 differs from the
        // stored 0, so a lost value would show.
        store.SetInt("sound", 0);
        EXPECT_EQ(store.GetInt("sound", 1), 0);

        // The fault is cleared before the file is opened again. The failed store is still open, so
        // the second connection shows what reached the disk and not what the first holds in
        // memory.
        vfs.Reset();
        SettingsStore reopened(attempt);
        EXPECT_EQ(StateOf(reopened), State::Old) << "failure at point " << n << " left " << Name(StateOf(reopened));
        EXPECT_FALSE(reopened.HasKey("sound"));
    }
    // Without this check, a solve that met no fault at n = 1 would leave the loop at once and pass
    // with nothing tested.
    EXPECT_GE(points, 1) << "the solve reached no such point";
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingCommitTest,
                         ::testing::Values(Fault{"FailedSync", Point::Sync, SQLITE_IOERR_FSYNC},
                                           Fault{"FailedWrite", Point::Write, SQLITE_IOERR_WRITE},
                                           Fault{"FullDisk", Point::Write, SQLITE_FULL}),
                         [](const auto& info) { return std::string(info.param.name); });

// The files as they stand just before each write and sync of the solve are what a process killed at
// that moment leaves: each must open to the old state or the new one.
TEST_F(SettingsWriteGroupTest, AProcessKilledAtAnyPointOfTheCommitLeavesOldOrNew) {
    SettingsStore store(file);
    StoreOld(store);
    std::vector<fs::path> frozen;
    vfs.Reset();
    // The callback runs in the middle of the commit, while the store still has the files open, and
    // gives each moment a folder of its own: frozen-0, frozen-1 and so on.
    vfs.OnEachPoint([&](Point, int, const std::string&) {
        const fs::path copy = folder / ("frozen-" + std::to_string(frozen.size()));
        fs::create_directory(copy);
        // SQLite looks for the -wal and -shm files beside the database under its own name, so they
        // are copied with it. Changes still in the log would be missing from the main file alone.
        // A file that does not exist yet is skipped.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::path from = file;
            from += suffix;
            if (fs::exists(from)) fs::copy_file(from, copy / ("settings.db" + std::string(suffix)));
        }
        frozen.push_back(copy / "settings.db");
    });
    Solve(store);
    // The loop below walks frozen by reference, so the callback must not add to it while the
    // copies are opened, as growing the vector would invalidate the loop.
    vfs.Reset();
    ASSERT_GE(frozen.size(), 2u);
    std::vector<State> seen;
    for (const fs::path& copy : frozen) {
        SettingsStore killed(copy);
        seen.push_back(StateOf(killed));
        EXPECT_NE(seen.back(), State::Mixed) << copy;
    }
    // The first copy was taken before the solve had written anything, so it must be Old. Later
    // copies may be either, depending on whether the commit had become complete.
    EXPECT_EQ(seen.front(), State::Old);
    EXPECT_EQ(StateOf(SettingsStore(file)), State::New);
}

TEST_F(SettingsWriteGroupTest, AFullDiskKeepsWhatIsStoredAndWarnsOnce) {
    { SettingsStore seed(file); StoreOld(seed); }
    // The seeding store is already closed here, so these are the bytes a finished run leaves
    // behind.
    const std::string before = ReadBytes(file);
    vfs.SetDiskFull(true);
    {
        SettingsStore store(file);
        EXPECT_EQ(StateOf(store), State::Old) << "the stored progress is played";
        Solve(store);
        store.SetInt("sound", 0);
        store.SetInt("music", 0);
        EXPECT_EQ(StateOf(store), State::New);
        EXPECT_EQ(store.GetInt("music", 1), 0);
        // Solve and the two single writes all meet the full disk, yet the player is warned once
        // and not per write.
        EXPECT_EQ(CountLines(LogLevel::Warning, "progress cannot be saved"), 1);
    }
    vfs.SetDiskFull(false);
    // The store went out of scope above, so this also covers whatever closing it might have
    // written.
    EXPECT_EQ(ReadBytes(file), before);
    SettingsStore reopened(file);
    EXPECT_EQ(StateOf(reopened), State::Old);
    EXPECT_TRUE(reopened.IsPersistent());
}

TEST_F(SettingsWriteGroupTest, AReadOnlyFileIsPlayedFromMemoryWithOneWarning) {
    { SettingsStore seed(file); StoreOld(seed); }
    const std::string before = ReadBytes(file);
    vfs.SetReadOnly(true);
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(StateOf(store), State::Old);
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "can only be read"));
        // The 3 settings are the keys written by StoreOld.
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "plays from its 3 stored settings, but progress cannot be saved"));
        Solve(store);
        EXPECT_EQ(StateOf(store), State::New);
        EXPECT_EQ(CountLines(LogLevel::Warning, "progress cannot be saved"), 1);
        // The empty text matches every line, so this asserts that no error of any kind was logged.
        EXPECT_EQ(CountLines(LogLevel::Error, ""), 0);
    }
    vfs.SetReadOnly(false);
    EXPECT_EQ(ReadBytes(file), before);
}

}  // namespace
