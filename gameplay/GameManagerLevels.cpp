// The level flow: opening regular and bonus levels, solving or failing them, the bonus decision, and the
// way from one level to the next.
#include <string>

#include "gameplay/Drawer.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/StrokeReferee.h"
#include "gameplay/Tutorial.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Saturating.h"
#include "platform/services/system/Haptics.h"

namespace {

constexpr const char* kLevelFolder = "Levels\\";
// The first positions of the list teach the game: points shown and the hint gliding along them.
constexpr int kLastTutorialPosition = 2;

}  // namespace

void GameManager::SetLevel(const std::string& id, bool bonus) {
    if (!PlaceLevel((bonus ? BonusLevel::kLevelFolder : kLevelFolder) + id)) return;
    referee_->ResetAttempts();
    ShowLevelScreens(bonus);
    parts_.drawer->Enabled = true;
    parts_.view->ShowHintButton(true);
    currentLevel->NotifyLoaded();
    currentLevel->OnPlay.AddListener([this] { parts_.tutorial->Close(); });
    if (LevelIndex() <= kLastTutorialPosition) {
        adsAndPurchases_.ShowPoints();
        parts_.tutorial->ShowOver(*currentLevel);
    }
    currentLevel->OnCompleteClip.RemoveAllListeners();
    currentLevel->OnCompleteClip.AddListener([this] { bonusOffer_.OnCompleteClip(itsBonusLevel); });
    adsAndPurchases_.GateInterstitial();
    connection_.Restart(parts_.config.InternetRequired, parts_.settings.ProbeAnswer());
    ReportLevel(true, bonus);
}

// A missing template is an authoring fault, reported by the loader.
bool GameManager::PlaceLevel(const std::string& path) {
    const auto level = engine::Resources::LoadTemplate(path);
    if (!level) return false;
    SetIsLevelStarted(false);
    engine::Log::Info("Set level: {0}", level->name);
    parts_.drawer->Enabled = false;
    parts_.view->ShowMainScreen();
    if (currentLevel) engine::GameObject::Destroy(&currentLevel->gameObject());
    SetCurrentLevel(Level::Instantiate(*level, gameObject().scene()));
    return currentLevel != nullptr;
}

// The level-complete screen of a regular level shows the picture of the bonus group earned next; a
// bonus level's screens show its own group, and the game screen its progress through the group.
void GameManager::ShowLevelScreens(bool bonus) {
    const BonusLevelComponent& group = GetBonusLevel(bonus ? 1 : 0);
    parts_.view->ShowLevel({.number = engine::SaturatingAdd(CompletedLevels(), 1),
                            .gameCaption = bonus ? group.levelHeader[bonusLevelCount] : "",
                            .completeCaption = group.levelHeader[0],
                            .shaded = group.shaded,
                            .complete = group.complete});
    if (!bonus) return;
    StopCoroutine(progressBar_);
    const int groupSize = static_cast<int>(group.Level.size());
    const float fill = static_cast<float>(bonusLevelCount + 1) / static_cast<float>(groupSize);
    progressBar_ = StartCoroutine(parts_.view->BonusProgressBar(fill, groupSize));
}

const BonusLevelComponent& GameManager::GetBonusLevel(int bonusCounters) const {
    return parts_.bonusLevel.GroupAt(int64_t{progress_.LastBonusLevel()} - bonusCounters);
}

void GameManager::CompleteLevel(bool complete) {
    if (!sessionStarted_ || !currentLevel) return;
    currentLevel->SetIsCompleted(complete);
    parts_.drawer->Enabled = !complete;
    parts_.drawer->Clear();
    if (complete) {
        SolveLevel();
    } else {
        FailStroke();
    }
}

// The record, the position, the solved count and the bonus count of one solve reach the store together.
void GameManager::SolveLevel() {
    const ProgressStore::Change solve(store_);
    SetIsLevelStarted(false);
    parts_.gameData->SaveSolved(currentLevel->name(), referee_->Attempts());
    currentLevel->NotifyComplete();
    engine::Haptics::Pulse();
    parts_.view->ShowHintButton(false);
    if (itsBonusLevel) {
        // A bonus level leaves the regular position and the solved count alone.
        Celebrate();
        parts_.view->ShowLevelComplete();
        ReportLevel(false, true);
        return;
    }
    ReportLevel(false, false);
    itsBonusLevel = bonusOffer_.Decide(parts_.settings.levelToShowBonus, CompletedLevels());
    Celebrate();
    progress_.Solved(static_cast<int>(levels.size()));
}

void GameManager::Celebrate() {
    parts_.confetti->Play();
    parts_.view->PlaySound(GameView::kLevelSolvedSound);
}

// Only a stroke that ended on the interface, but off a button, sounds.
void GameManager::FailStroke() {
    const engine::Vector2 end = referee_->StrokeEnd();
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({end.x, end.y, 0.0f});
    if (parts_.view->IsOverInterfaceOffButton({screen.x, screen.y})) parts_.view->PlaySound(GameView::kFailedStrokeSound);
}

void GameManager::ReportLevel(bool start, bool bonus) {
    const LevelReports::Play play{.levelName = currentLevel->name(), .attempts = referee_->Attempts(), .levelListSecond = level_list_second};
    reports_.Report(start, bonus, play, progress_, store_);
}

void GameManager::NextLevel() {
    bonusLevelCount = 0;
    itsBonusLevel = false;
    adsAndPurchases_.BetweenLevels([this] { OpenNextLevel(); });
}

void GameManager::PreviousLevel() {
    progress_.StepBack();
    SetLevel(levels[LevelIndex()], false);
}

void GameManager::OpenNextLevel() {
    parts_.view->HideNextButton();
    SetLevel(levels[LevelIndex()], false);
    ratePrompt_.AfterLevel(LevelIndex());
}

void GameManager::OpenNextLevel(const std::string& level) {
    parts_.view->HideNextButton();
    SetLevel(level, true);
    ratePrompt_.AfterLevel(LevelIndex());
}

// The level opens before the count moves on, so its caption and progress bar are those of the old count.
void GameManager::NextBonusLevel() {
    const BonusLevelComponent& group = GetBonusLevel(1);
    if (bonusLevelCount > static_cast<int>(group.Level.size()) - 1) {
        NextLevel();
        return;
    }
    OpenNextLevel(group.Level[bonusLevelCount].name);
    ++bonusLevelCount;
}
