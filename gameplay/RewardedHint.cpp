/*
 * Leads from the hint button to the level's visible points, either directly or through an
 * advertisement whose result comes back to Give.
 */
#include "gameplay/RewardedHint.h"

#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "platform/engine/Saturating.h"

void RewardedHint::Offer() {
    if (game_.RemoveAds()) {
        ShowPoints();
        return;
    }
    ads_.Rewarded([this] { if (game_.itsBonusLevel) game_.ReportEvent("special_level_reward_watch"); },
                  [this](bool /*success*/, bool rewarded) { Give(rewarded); });
}

// Whether the advertisement was watched to the end is not asked: the remote rule decides on the reward.
void RewardedHint::Give(bool rewarded) {
    const bool bonus = game_.itsBonusLevel;
    const Level* level = game_.CurrentLevel();
    const std::string key = bonus ? "special_hint_reward" : "reward_hint";
    const LevelReports::EventParameters parameters = {
        {"level_number", bonus ? progress_.LastBonusLevel() : engine::SaturatingAdd(game_.CompletedLevels(), 1)},
        {"level_name", level ? level->name() : "null"},
        {"reward", rewarded}};
    game_.ReportEvent(key, parameters);
    game_.ReportDesignEvent(key, parameters);
    // Checked after both reports, so a refused hint is reported too. With the rule off, an
    // unrewarded advertisement still shows the points.
    if (remote_.Value<bool>("hint_reward_end") && !rewarded) return;
    if (level) ShowPoints();
}

void RewardedHint::ShowPoints() {
    game_.CurrentLevel()->SetIsPointsVisible(true);
    view_->ShowHintButton(false);
}
