#pragma once
// Where the player is and how far they have come: the position in the regular level list, the regular
// levels solved, the bonus levels earned and the game starts, each change stored at once through the
// progress store.
class LevelReports;
class ProgressStore;

class PlayProgress {
public:
    PlayProgress(ProgressStore& store, const LevelReports& reports) : store_(store), reports_(reports) {}

    // Straight from the store: nothing is written back. A position below 0 is put right by Enter.
    void Restore();
    // One more game start, stored, and reported as the custom key "game_session".
    void CountSession();
    // A position outside a list of `levelCount` levels goes back to the first.
    void Enter(int levelCount);
    // A regular level solved: the solved count and the position move on; past the end the list starts over.
    void Solved(int levelCount);
    void EarnBonus();
    // The debug button: one level back, in memory only.
    void StepBack();

    int LevelIndex() const { return levelIndex_; }
    int CompletedLevels() const { return completedLevels_; }
    int GameSession() const { return gameSession_; }
    int LastBonusLevel() const { return lastBonusLevel_; }

private:
    void SetLevelIndex(int value);

    ProgressStore& store_;
    const LevelReports& reports_;
    int levelIndex_ = 0;
    int completedLevels_ = 0;
    int gameSession_ = 0;
    int lastBonusLevel_ = 0;  // bonus levels earned since installation
};
