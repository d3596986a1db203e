/*
 * Writes progress values to a settings file in a temporary folder and checks what is stored and
 * how bad values are read. One test opens a second store on the same file to see what has reached
 * the disk, the other puts negative numbers into the settings directly and counts the warnings.
 */
#include "gameplay/ProgressStore.h"

#include <gtest/gtest.h>

#include "gameplay/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"

using engine::Log;

namespace {

class ProgressStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }

    // What a later run finds in the file.
    engine::SettingsStore Reopened() const { return engine::SettingsStore{folder / "settings.sqlite"}; }

    // Has to stay declared before prefs, whose path is built from it. Members are destroyed in
    // reverse order, so the store goes before its folder.
    testsupport::TempFolder folder;
    engine::SettingsStore prefs{folder / "settings.sqlite"};
};

TEST_F(ProgressStoreTest, EveryWriteIsOnTheDiskAtOnceAndAMarkIsStoredOnlyTheFirstTime) {
    ProgressStore progress(prefs);
    progress.Store(PrefsKeys::LevelIndex, 7);
    progress.StoreFlag(PrefsKeys::RemoveAds, true);
    EXPECT_TRUE(progress.MarkOnce(PrefsKeys::Earnup));
    EXPECT_FALSE(progress.MarkOnce(PrefsKeys::Earnup));

    // Opened while prefs is still alive, so the values must have been written without waiting for
    // it to close.
    const engine::SettingsStore later = Reopened();
    EXPECT_EQ(later.GetInt(PrefsKeys::LevelIndex), 7);
    EXPECT_EQ(later.GetInt(PrefsKeys::RemoveAds), 1);
    EXPECT_TRUE(later.HasKey(PrefsKeys::Earnup));
    EXPECT_FALSE(ProgressStore(prefs).MarkOnce(PrefsKeys::Earnup)) << "a mark holds across runs";
}

TEST_F(ProgressStoreTest, ACountStoredBelowZeroCountsFromZeroWithAWarningAndAPositionIsReadAsItIs) {
    prefs.SetInt(PrefsKeys::CompletedLevels, -3);
    prefs.SetInt(PrefsKeys::LevelIndex, -2);
    const ProgressStore progress(prefs);
    EXPECT_EQ(progress.Count(PrefsKeys::CompletedLevels), 0);
    EXPECT_EQ(progress.Value(PrefsKeys::LevelIndex), -2) << "the level flow puts a bad position right itself";
    EXPECT_EQ(progress.Count(PrefsKeys::LastBonusLevel), 0) << "absent";
    // Exactly one warning is allowed: reading the position -2 through Value and counting an absent
    // key must both stay silent.
    int warnings = 0;
    for (const auto& line : Log::Captured()) {
        if (line.level == engine::LogLevel::Warning) {
            ++warnings;
            EXPECT_EQ(line.text, "Stored completedLevels -3 is below 0; counting from 0");
        }
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
