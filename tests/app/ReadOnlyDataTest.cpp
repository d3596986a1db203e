// The game on a data folder it may read but not write: it plays the stored level, says once that
// progress cannot be saved, plays on from memory, and leaves the files as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/GameRun.h"
#include "support/TempFolder.h"

using testsupport::DumpLogHas;
using testsupport::GameRun;
using testsupport::RunGame;
namespace fs = std::filesystem;

namespace {

// Solves a single level, so every run on it moves the stored progress on by one: levelIndex goes
// from 0 to 1, and a second run on the same data reaches 2.
constexpr const char* kSolveOne =
    R"({"actions": [{"wait": 1.5}, {"tap": "PlayButton"}, {"wait": 1.0}, {"solve": true}, {"wait": 2.0}]})";

// File permissions do not hold back root: then the game runs as the unprivileged user.
std::string Unprivileged() { return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""; }

// That user must reach the game and its resources: a checkout inside a folder only its owner may enter
// (as `mktemp -d` makes) cannot be played that way.
bool UnprivilegedCanPlay() {
    const std::string probe = Unprivileged() + "test -x " + PENSTROKE_BINARY_DIR + "/penstroke -a -r " +
                              PENSTROKE_RESOURCES + "/Settings.json";
    return std::system(probe.c_str()) == 0;
}

// Reads each file's bytes under its name. The map is sorted, so two snapshots compare equal
// whatever order the folder is listed in, and a file that was added, removed or changed makes them
// differ. Subfolders are not descended into.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

// Replaces the permissions of the files and then of the folder itself. The folder has to lose its
// write bit too, or files could still be created, renamed or deleted in it; it keeps the traverse
// bits, without which the files inside could not be opened even for reading.
void SetWritable(const fs::path& folder, bool writable) {
    const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto traverse = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::permissions(entry.path(), writable ? read | fs::perms::owner_write : read);
    }
    fs::permissions(folder, writable ? read | traverse | fs::perms::owner_write : read | traverse);
}

TEST(ReadOnlyData, PlaysTheStoredLevelAndLeavesTheFilesAlone) {
    if (!UnprivilegedCanPlay()) GTEST_SKIP() << "the unprivileged user cannot reach the game's build and resources";
    testsupport::TempFolder dir;
    const fs::path data = dir / "data";
    const GameRun first = RunGame(dir, kSolveOne, "--headless", "first");
    ASSERT_TRUE(first.dump.is_object()) << first.output;
    ASSERT_EQ(first.dump["prefs"]["levelIndex"], 1);

    SetWritable(data, false);
    fs::permissions(dir.path(), fs::perms::all);  // the unprivileged game writes its dump beside the data
    const auto before = Contents(data);
    const GameRun second = RunGame(dir, kSolveOne, "--headless", "second", Unprivileged());
    const auto after = Contents(data);
    SetWritable(data, true);

    ASSERT_TRUE(second.dump.is_object()) << second.output;
    EXPECT_TRUE(DumpLogHas(second.dump, "info", "Set level: L2")) << "the stored level opens";
    EXPECT_FALSE(DumpLogHas(second.dump, "info", "Set level: L1"));
    EXPECT_TRUE(DumpLogHas(second.dump, "warning", "can only be read")) << second.dumpText;
    EXPECT_TRUE(DumpLogHas(second.dump, "warning", "progress cannot be saved"));
    EXPECT_EQ(second.dump["prefs"]["levelIndex"], 2) << "the run plays on from memory";
    EXPECT_EQ(second.dump["prefs"]["completedLevels"], 2);
    EXPECT_EQ(after, before);
}

TEST(ReadOnlyData, APurchaseMadeBeforeIsStillOwned) {
    if (!UnprivilegedCanPlay()) GTEST_SKIP() << "the unprivileged user cannot reach the game's build and resources";
    testsupport::TempFolder dir;
    const GameRun bought = RunGame(dir, R"({"actions": [{"wait": 1}, {"tap": "PlayButton"}, {"wait": 3},
        {"tap": "NoAdsButton"}, {"frames": 5}, {"tap": "StoreBuyButton"}, {"wait": 0.5}]})", "--headless", "buy");
    ASSERT_TRUE(DumpLogHas(bought.dump, "info", "IAP Purchasing remove_ads ...")) << bought.output;

    SetWritable(dir / "data", false);
    fs::permissions(dir.path(), fs::perms::all);
    const GameRun again = RunGame(dir, R"({"actions": [{"wait": 1}, {"tap": "PlayButton"}, {"wait": 3}]})",
                                  "--headless", "again", Unprivileged());
    SetWritable(dir / "data", true);
    ASSERT_TRUE(again.dump.is_object()) << again.output;
    EXPECT_TRUE(DumpLogHas(again.dump, "info", "IAP restored removeAds: True")) << again.dumpText;
}

}  // namespace
