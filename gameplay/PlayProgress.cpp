/*
 * Keeps a working copy of the progress numbers in memory, which the getters read, and sends
 * changes to the store. Restore has to run before Enter, Solved or EarnBonus, since these build on
 * the copy.
 */
#include "gameplay/PlayProgress.h"

#include <string>

#include "gameplay/LevelReports.h"
#include "gameplay/PrefsKeys.h"
#include "gameplay/ProgressStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"

void PlayProgress::Restore() {
    lastBonusLevel_ = store_.Count(PrefsKeys::LastBonusLevel);
    // Read with Value, not Count, so a negative position reaches Enter as it is, to be logged and
    // overwritten there.
    levelIndex_ = store_.Value(PrefsKeys::LevelIndex);
    completedLevels_ = store_.Count(PrefsKeys::CompletedLevels);
}

void PlayProgress::CountSession() {
    const int session = engine::SaturatingAdd(store_.Count(PrefsKeys::GameSession), 1);
    store_.Store(PrefsKeys::GameSession, session);
    reports_.SetCustomKey("game_session", std::to_string(session));
    gameSession_ = session;
}

void PlayProgress::Enter(int levelCount) {
    if (levelIndex_ < 0) engine::Log::Warning("Stored levelIndex {0} is below 0; the level list starts over", levelIndex_);
    if (levelIndex_ < 0 || levelIndex_ >= levelCount) SetLevelIndex(0);
}

void PlayProgress::Solved(int levelCount) {
    SetLevelIndex(levelIndex_ + 1);
    const int solved = engine::SaturatingAdd(completedLevels_, 1);
    store_.Store(PrefsKeys::CompletedLevels, solved);
    completedLevels_ = solved;
    // With 5 levels, solving position 4 stores 5 and then 0, while the solved count keeps growing.
    if (levelIndex_ >= levelCount) SetLevelIndex(0);
}

void PlayProgress::EarnBonus() {
    lastBonusLevel_ = engine::SaturatingAdd(lastBonusLevel_, 1);
    store_.Store(PrefsKeys::LastBonusLevel, lastBonusLevel_);
}

void PlayProgress::StepBack() {
    // The stored position stays ahead until the next SetLevelIndex.
    if (levelIndex_ > 0) --levelIndex_;
}

void PlayProgress::SetLevelIndex(int value) {
    store_.Store(PrefsKeys::LevelIndex, value);
    levelIndex_ = value;
}
