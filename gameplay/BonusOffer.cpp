/*
 * Decide either counts an earned bonus level and sets offerDue_ or shows the progress at once, and
 * OnCompleteClip spends that flag on the offer.
 */
#include "gameplay/BonusOffer.h"

#include "gameplay/BonusCadence.h"
#include "gameplay/GameView.h"
#include "gameplay/PlayProgress.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"

bool BonusOffer::Decide(int cadence, int solvedBefore) {
    const BonusCadence bonus(cadence);
    if (bonus.Earns(solvedBefore)) {
        offerDue_ = true;
        progress_.EarnBonus();
        return true;
    }
    // At cadence 4 with two solved before, the progress goes from 50 to 75.
    const float percents = bonus.Percent(engine::SaturatingAdd(solvedBefore, 1));
    const float oldPercent = bonus.Percent(solvedBefore);
    view_->SetBonusProgress(oldPercent, percents);
    engine::Log::Info("Percent {0} {1}", oldPercent, percents);
    view_->ShowLevelComplete();
    return false;
}

void BonusOffer::OnCompleteClip(bool bonusLevel) {
    if (offerDue_) {
        view_->ShowBonusOffer();
        // Cleared so that one earned level brings one offer.
        offerDue_ = false;
        return;
    }
    view_->ShowNextButton(bonusLevel);
}
