#pragma once
// The bonus side of a solved regular level: every cadence-th one earns a bonus level, offered when its
// completion clip ends; the level-complete screen of the others shows how far the next one is.
#include <memory>

class GameView;
class PlayProgress;

class BonusOffer {
public:
    // Both are the controller's, read at every use.
    BonusOffer(PlayProgress& progress, const std::unique_ptr<GameView>& view) : progress_(progress), view_(view) {}

    // Whether the solve after `solvedBefore` solved regular levels earns a bonus level at `cadence`; an earned
    // one is counted, the others show their progress.
    bool Decide(int cadence, int solvedBefore);
    // The solved level's completion clip has ended: the offer of a bonus level just earned, else the next
    // button (`bonusLevel`: a bonus level was solved).
    void OnCompleteClip(bool bonusLevel);

private:
    PlayProgress& progress_;
    const std::unique_ptr<GameView>& view_;
    bool offerDue_ = false;  // a bonus level has just been earned; its offer is still to come
};
