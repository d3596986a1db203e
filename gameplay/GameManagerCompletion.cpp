// The end of a judged stroke: a solved level stores its record, celebrates and decides whether a bonus
// level is earned; a failed stroke only sounds, and only when it ended on the interface but off a button.
#include "gameplay/BonusCadence.h"
#include "gameplay/Drawer.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Saturating.h"
#include "platform/services/system/Haptics.h"

using engine::Log;

void GameManager::CompleteLevel(bool complete) {
    OnLevelJudged.Invoke(complete);
    if (!sessionStarted_ || !currentLevel) return;
    currentLevel->SetIsCompleted(complete);
    drawer->Enabled = !complete;
    drawer->Clear();
    if (complete) {
        SolveLevel();
    } else {
        FailStroke();
    }
}

// The record, the position, the solved count and the bonus count of one solve reach the store together.
void GameManager::SolveLevel() {
    const ProgressStore::Change solve(progress_);
    SetIsLevelStarted(false);
    GameData::LevelData record = gameData->Load(currentLevel->name());
    record.completed = true;
    record.attempts = drawAttempts;
    gameData->Save(record);
    currentLevel->NotifyComplete();
    engine::Haptics::Pulse();
    view->ShowHintButton(false);
    if (itsBonusLevel) {
        // A bonus level leaves the regular position and the solved count alone.
        Celebrate();
        view->ShowLevelComplete();
        ReportLevel(false, true);
        return;
    }
    ReportLevel(false, false);
    DecideBonus(completedLevels);
    Celebrate();
    SetLevelIndex(levelIndex + 1);
    SetCompletedLevels(engine::SaturatingAdd(completedLevels, 1));
    if (levelIndex >= static_cast<int>(levels.size())) SetLevelIndex(0);  // the list starts over
}

void GameManager::Celebrate() {
    confetti->Play();
    view->PlaySound(kLevelSolvedSound);
}

// Every levelToShowBonus-th solved regular level earns a bonus level, offered when the completion clip
// ends; the others show how far the next one is.
void GameManager::DecideBonus(int solvedBefore) {
    const BonusCadence cadence(levelToShowBonus);
    if (!cadence.Earns(solvedBefore)) {
        itsBonusLevel = false;
        const float percents = cadence.Percent(engine::SaturatingAdd(solvedBefore, 1));
        const float oldPercent = cadence.Percent(solvedBefore);
        view->SetBonusProgress(oldPercent, percents);
        Log::Info("Percent {0} {1}", oldPercent, percents);
        view->ShowLevelComplete();
        return;
    }
    itsBonusLevel = true;
    firstShow = true;
    lastBonusLevel = engine::SaturatingAdd(lastBonusLevel, 1);
    progress_.Store(PrefsKeys::LastBonusLevel, lastBonusLevel);
}

void GameManager::FailStroke() {
    const engine::Vector2 end = judge_.StrokeEnd();
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({end.x, end.y, 0.0f});
    if (view->IsOverInterfaceOffButton({screen.x, screen.y})) view->PlaySound(kFailedStrokeSound);
}

void GameManager::OnCompleteClip() {
    if (firstShow) {
        view->ShowBonusOffer();
        firstShow = false;
        return;
    }
    view->ShowNextButton(itsBonusLevel);
}
