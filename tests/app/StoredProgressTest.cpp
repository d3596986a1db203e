// Stored progress as the game finds it at start and leaves it after a solve: positions and counters out
// of range, and a solve whose commit fails or is cut off at each of its writes and syncs.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "gameplay/PrefsKeys.h"
#include "interface/GameScreen.h"
#include "platform/engine/Text.h"
#include "support/FaultInjectingVfs.h"
#include "support/FrozenFolders.h"
#include "support/GameManagerInspector.h"
#include "support/GameSession.h"

using engine::Log;
using engine::LogLevel;
using nlohmann::json;
using testsupport::FaultInjectingVfs;
using testsupport::GameSession;
namespace fs = std::filesystem;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

GameSession::Seed Stored(std::vector<std::pair<const char*, int>> keys) {
    return [keys](engine::SettingsStore& prefs) {
        for (const auto& [key, value] : keys) prefs.SetInt(key, value);
    };
}

json EveryLevelEarnsABonus() { return {{"remoteConfig", {{"values", {{"rate_special_level", 1}}}}}}; }

std::string Caption(GameSession& s) { return s.Find<GameScreen>()->level->text; }

TEST(StoredProgress, APositionBelowZeroStartsTheListOverWithAWarning) {
    for (int stored : {-1, -100, kMin}) {
        GameSession s({}, Stored({{PrefsKeys::LevelIndex, stored}, {PrefsKeys::CompletedLevels, 5}}));
        EXPECT_EQ(s.Level(), "L1") << stored;
        EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LevelIndex), 0) << stored;
        EXPECT_EQ(Caption(s), "Level 6") << stored;
        EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                                  "Stored levelIndex " + std::to_string(stored) + " is below 0; the level list starts over"));
        ASSERT_TRUE(s.SolveAndMoveOn()) << stored;
        EXPECT_EQ(s.Level(), "L2") << stored;
    }
}

TEST(StoredProgress, NegativeCountsCountFromZero) {
    GameSession s({}, Stored({{PrefsKeys::CompletedLevels, -5}, {PrefsKeys::LastBonusLevel, kMin},
                              {PrefsKeys::GameSession, -3}}));
    EXPECT_EQ(s.Level(), "L1");
    EXPECT_EQ(Caption(s), "Level 1");
    EXPECT_EQ(s.game().GameSession(), 1);
    EXPECT_EQ(GameManagerInspector::LastBonusLevel(s.game()), 0);
    for (const char* line : {"Stored completedLevels -5 is below 0", "Stored lastBonusLevel -2147483648 is below 0",
                             "Stored gameSession -3 is below 0"}) {
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, line)) << line;
    }
    ASSERT_TRUE(s.SolveAndMoveOn());
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::CompletedLevels), 1);
}

// The sanitizer build stops at a signed overflow, so getting through start and solve is the proof.
TEST(StoredProgress, CountersAtTheirLimitStayThere) {
    GameSession s(EveryLevelEarnsABonus(), Stored({{PrefsKeys::GameSession, kMax}, {PrefsKeys::CompletedLevels, kMax},
                                                   {PrefsKeys::LastBonusLevel, kMax}, {PrefsKeys::LevelIndex, 3}}));
    EXPECT_EQ(s.game().GameSession(), kMax);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::GameSession), kMax);
    EXPECT_EQ(Caption(s), "Level 2147483647");
    ASSERT_TRUE(s.runner().Solve());
    s.Seconds(0.5f);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::CompletedLevels), kMax);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LastBonusLevel), kMax);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LevelIndex), 4);
    ASSERT_TRUE(s.Restart());
    EXPECT_EQ(s.game().GameSession(), kMax);
}

// The progress of solving the first level, as a separate reader of the file sees it.
enum class Progress { Before, After, Mixed };

Progress ProgressIn(const fs::path& file) {
    engine::SettingsStore store(file);
    const bool recorded = store.GetString(PrefsKeys::Level("L1")).find("\"completed\":true") != std::string::npos;
    const int index = store.GetInt(PrefsKeys::LevelIndex);
    const int completed = store.GetInt(PrefsKeys::CompletedLevels);
    if (!recorded && index == 0 && completed == 0) return Progress::Before;
    if (recorded && index == 1 && completed == 1) return Progress::After;
    return Progress::Mixed;
}

// Each sync point of a solve fails in turn (on a phone: the flash refusing a flush).
TEST(StoredProgress, ASolveWhoseSyncFailsLeavesTheStoredProgressWhole) {
    FaultInjectingVfs vfs;
    int failed = 0;
    for (int n = 1; n <= 20; ++n) {
        GameSession s;
        ASSERT_EQ(s.Level(), "L1");
        const fs::path file = s.prefs().File();
        vfs.Reset();
        vfs.FailAt(FaultInjectingVfs::Point::Sync, n, SQLITE_IOERR_FSYNC);
        ASSERT_TRUE(s.runner().Solve());
        s.Frames(2);
        if (!vfs.Fired()) break;
        failed = n;
        vfs.Reset();
        EXPECT_NE(ProgressIn(file), Progress::Mixed) << "sync " << n;
        EXPECT_EQ(s.game().LevelIndex(), 1) << "the game plays on from what it knows";
    }
    EXPECT_GE(failed, 1) << "the solve synced nothing";
}

// The files as they stand just before each write and sync of a solve are what a kill at that moment
// leaves; each copy must hold the progress from before the solve or from after it.
TEST(StoredProgress, ASolveKilledAtAnyWriteOrSyncLeavesTheStoredProgressWhole) {
    FaultInjectingVfs vfs;
    GameSession s;
    const fs::path file = s.prefs().File();
    testsupport::FrozenFolders frozen(vfs);
    ASSERT_TRUE(s.runner().Solve());
    s.Frames(2);
    frozen.Stop();
    ASSERT_FALSE(frozen.copies().empty());
    int after = 0;
    for (const testsupport::FrozenFolders::Copy& copy : frozen.copies()) {
        const Progress progress = ProgressIn(copy.folder / file.filename());
        EXPECT_NE(progress, Progress::Mixed) << copy.folder;
        after += progress == Progress::After;
    }
    EXPECT_EQ(ProgressIn(file), Progress::After);
    EXPECT_LT(after, static_cast<int>(frozen.copies().size())) << "some point came before the commit";
}

}  // namespace
