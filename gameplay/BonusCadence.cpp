/*
 * Turns solve counts into remainders: at cadence 4, Earns(3) tests 4 % 4 and holds, while
 * Percent(3) gives 75.
 */
#include "gameplay/BonusCadence.h"

#include "platform/engine/Saturating.h"

bool BonusCadence::Earns(int solvedBefore) const { return Remainder(engine::SaturatingAdd(solvedBefore, 1)) == 0; }

float BonusCadence::Percent(int solved) const {
    if (cadence_ <= 0) return 0.0f;
    return static_cast<float>(Remainder(solved)) / static_cast<float>(cadence_) * 100.0f;
}

int BonusCadence::Remainder(int solved) const {
    if (cadence_ == 0) return solved;
    // INT_MIN % -1 would overflow, so this case never reaches the division.
    if (cadence_ == -1) return 0;
    return solved % cadence_;
}
