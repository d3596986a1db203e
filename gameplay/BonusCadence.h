#pragma once
// The bonus cadence L: every L-th solved regular level earns a bonus level, and the level-complete screen
// of the others shows how far the next one is. Without a positive cadence no bonus level lies ahead, so
// there is no progress to show.
class BonusCadence {
public:
    explicit BonusCadence(int cadence) : cadence_(cadence) {}

    // The solve that follows `solvedBefore` solved regular levels earns a bonus level.
    bool Earns(int solvedBefore) const;
    // Progress towards the next bonus level after `solved` solves, in per cent, single precision.
    float Percent(int solved) const;

private:
    // The remainder with the sign of the dividend; a divisor of 0 leaves the dividend, −1 gives 0.
    int Remainder(int solved) const;

    int cadence_;
};
