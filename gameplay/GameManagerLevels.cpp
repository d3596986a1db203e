// Opening levels: the regular list, the bonus groups and the way from one level to the next.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "gameplay/Drawer.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/Tutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Saturating.h"

using engine::Log;

namespace {

constexpr const char* kLevelFolder = "Levels\\";
// The first positions of the list teach the game: points shown and the hint gliding along them.
constexpr int kLastTutorialPosition = 2;
constexpr float kHintPassSeconds = 1.0f;
constexpr float kHintPauseSeconds = 1.0f;

}  // namespace

void GameManager::SetLevel(const std::string& id, bool bonus) {
    const auto level = engine::Resources::LoadTemplate((bonus ? BonusLevel::kLevelFolder : kLevelFolder) + id);
    if (!level) return;  // an authoring fault, reported by the loader
    SetIsLevelStarted(false);
    Log::Info("Set level: {0}", level->name);
    drawer->Enabled = false;
    view->ShowMainScreen();
    if (!PlaceLevel(*level)) return;
    drawAttempts = 0;
    ShowLevelScreens(bonus);
    drawer->Enabled = true;
    view->ShowHintButton(true);
    currentLevel->NotifyLoaded();
    currentLevel->OnPlay.AddListener([this] { tutorial->Close(); });
    if (levelIndex <= kLastTutorialPosition) StartTutorial();
    currentLevel->OnCompleteClip.RemoveAllListeners();
    currentLevel->OnCompleteClip.AddListener([this] { OnCompleteClip(); });
    EnableInterstitialByConfig();
    connection_.Restart(config.InternetRequired,
                        testInternetConnection ? std::optional<bool>(testInternetConnected) : std::nullopt);
    ReportLevel(true, bonus);
}

bool GameManager::PlaceLevel(const engine::Template& level) {
    if (currentLevel) engine::GameObject::Destroy(&currentLevel->gameObject());
    engine::GameObject* placed = engine::TemplateFactory::Instantiate(level, gameObject().scene());
    Level* instance = placed ? placed->GetComponent<Level>() : nullptr;
    if (!instance) {
        Log::Error("GameManager: the template {0} is no level", level.resourcePath);
        SetCurrentLevel(nullptr);
        return false;
    }
    instance->Init();
    SetCurrentLevel(instance);
    return true;
}

// The level-complete screen of a regular level shows the picture of the bonus group earned next; a
// bonus level's screens show its own group, and the game screen its progress through the group.
void GameManager::ShowLevelScreens(bool bonus) {
    const BonusLevelComponent& group = GetBonusLevel(bonus ? 1 : 0);
    view->ShowLevel({.number = engine::SaturatingAdd(completedLevels, 1),
                     .gameCaption = bonus ? group.levelHeader[bonusLevelCount] : "",
                     .completeCaption = group.levelHeader[0],
                     .shaded = group.shaded,
                     .complete = group.complete});
    if (!bonus) return;
    StopCoroutine(progressBar_);
    const int groupSize = static_cast<int>(group.Level.size());
    progressBar_ = StartCoroutine(
        view->BonusProgressBar(static_cast<float>(bonusLevelCount + 1) / static_cast<float>(groupSize), groupSize));
}

void GameManager::StartTutorial() {
    currentLevel->SetIsPointsVisible(true);
    view->ShowHintButton(false);
    tutorial->Show(currentLevel->GetPositions(), kHintPassSeconds, kHintPauseSeconds, currentLevel->sortTutorialAlongCurve);
}

// The remainder is taken into the group range also for a negative dividend (asking for the group earned
// last before any was earned), where a plain remainder would point before the first group.
const BonusLevelComponent& GameManager::GetBonusLevel(int bonusCounters) const {
    const int64_t count = static_cast<int64_t>(bonusLevel.bonusLevels.size());
    const int64_t index = ((int64_t{lastBonusLevel} - bonusCounters) % count + count) % count;
    return bonusLevel.bonusLevels[static_cast<std::size_t>(index)];
}

void GameManager::PreviousLevel() {
    if (levelIndex > 0) --levelIndex;  // in memory only
    SetLevel(levels[levelIndex], false);
}

void GameManager::OpenNextLevel() {
    view->HideNextButton();
    SetLevel(levels[levelIndex], false);
    ratePrompt_.AfterLevel(levelIndex);
}

void GameManager::OpenNextLevel(const std::string& level) {
    view->HideNextButton();
    SetLevel(level, true);
    ratePrompt_.AfterLevel(levelIndex);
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

void GameManager::ContinueAfterLevel() {
    if (itsBonusLevel) {
        NextBonusLevel();
    } else {
        NextLevel();
    }
}
