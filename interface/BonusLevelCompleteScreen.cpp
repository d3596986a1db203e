/*
 * Runs the bonus level offer, with one stored preference deciding whether the free or the rewarded
 * button appears. Init must supply the game manager before Open or a tap, since both use it
 * unchecked. Open resets the buttons and schedules the skip button; a tap on the free or the skip
 * button uses up the free try and moves the game on.
 */
#include "interface/BonusLevelCompleteScreen.h"

#include "gameplay/GameManager.h"
#include "gameplay/PrefsKeys.h"
#include "interface/UIButton.h"
#include "interface/ViewHelpers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

namespace {

constexpr const char* kLateShow = "LateShow";
constexpr float kSkipDelay = 2.0f;

// Only the key's presence counts; its value is never read.
bool FreeTryUsed() { return engine::Prefs().HasKey(PrefsKeys::FirstFreeBonus); }

}  // namespace

BonusLevelCompleteScreen::BonusLevelCompleteScreen() { DefineMessage(kLateShow, [this] { LateShow(); }); }

void BonusLevelCompleteScreen::Init(GameManager* manager) {
    gameManager = manager;
    clicks_.clear();
    if (TryFree) clicks_.push_back(TryFree->OnClick.Connect([this] { OnTryFree(); }));
    if (next) clicks_.push_back(next->OnClick.Connect([this] { gameManager->ShowBonusLevelReward(); }));
    if (lose) clicks_.push_back(lose->OnClick.Connect([this] { OnLose(); }));
}

void BonusLevelCompleteScreen::OnTryFree() {
    if (FreeTryUsed()) {
        gameManager->ShowBonusLevelReward();
    } else {
        gameManager->NextBonusLevel();
    }
    // Must follow the branch above: marking the try as used first would send even the first tap to
    // the reward.
    CheckFirst();
}

void BonusLevelCompleteScreen::OnLose() {
    // Skipping uses up the free try as well, so the next opening offers the rewarded button.
    CheckFirst();
    gameManager->ReportEvent("special_level_skip");
    gameManager->NextLevel();
    ShowNextButton(false);
}

void BonusLevelCompleteScreen::Open() {
    UIScreen::Open();
    Views::SetShown(lose, false);
    ShowNextButton(true);
    // A skip still pending from an earlier opening would come too soon.
    CancelInvoke(kLateShow);
    Invoke(kLateShow, kSkipDelay);
    const BonusLevelComponent& group = gameManager->GetBonusLevel(1);
    // The group needs at least one caption, because front() on an empty container is undefined.
    if (levelLabel) levelLabel->text = group.levelHeader.front();
    if (shaded) {
        shaded->sprite = group.complete;
        shaded->SetNativeSize();
    }
}

void BonusLevelCompleteScreen::ShowNextButton(bool show) {
    const bool freeTry = !FreeTryUsed();
    // At most one of the two buttons is visible, since both conditions read the same freeTry
    // value.
    Views::SetShown(next, show && !freeTry);
    Views::SetShown(TryFree, show && freeTry);
}

void BonusLevelCompleteScreen::CheckFirst() {
    if (FreeTryUsed()) return;
    engine::SettingsStore& prefs = engine::Prefs();
    prefs.SetInt(PrefsKeys::FirstFreeBonus, 1);
    prefs.Save();
}

void BonusLevelCompleteScreen::LateShow() { Views::SetShown(lose, true); }
