// Start-up and the properties that persist or report what they store.
#include "gameplay/GameManager.h"

#include <string>

#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/Scene.h"
#include "platform/services/system/Haptics.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

using engine::Log;

void GameManager::Configure(Parts parts) {
    gameData = parts.gameData;
    view = std::move(parts.view);
    reports = std::move(parts.reports);
    drawer = parts.drawer;
    confetti = parts.confetti;
    tutorial = parts.tutorial;
}

// The analytics router and the advertising controller are the scene's single objects of their types;
// without the router initialised the remote values are not applied in this run.
void GameManager::Start() {
    if (const char* missing = MissingReference()) {
        Log::Warning("GameManager: the scene gives it no {0}; strokes are judged but no level is played", missing);
        return;
    }
    analytics = gameObject().scene().FindObjectOfType<SDK::Analytics::AnalyticsController>();
    ads = gameObject().scene().FindObjectOfType<SDK::Monetization::Ads::AdsController>();
    remote_.Use(analytics);
    reviewLevels = remote_.ReviewLevels();
    ReadProgress();
    SetLevels();
    SetAspectRatio();
    EnableInterstitialByConfig();
    SetGameSession(engine::SaturatingAdd(progress_.Count(PrefsKeys::GameSession), 1));
    if (analytics && analytics->IsInitialized()) ApplyRemoteConfig();
    WireAdsAndPurchases();
    engine::Haptics::Initialize();
    view->Initialize(*this);
    AddJudgingHandlers();
    sessionStarted_ = true;
    if (levelIndex < 0) Log::Warning("Stored levelIndex {0} is below 0; the level list starts over", levelIndex);
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) SetLevelIndex(0);
    SetLevel(levels[levelIndex], false);
}

void GameManager::ReportEvent(const std::string& key, const EventParameters& parameters) { reports_.Event(key, parameters); }

void GameManager::ReportDesignEvent(const std::string& key, const EventParameters& parameters) {
    reports_.DesignEvent(key, parameters);
}

void GameManager::ReportLevel(bool start, bool bonus) {
    const LevelReports::Play play{.levelName = currentLevel->name(), .attempts = drawAttempts, .levelListSecond = level_list_second};
    if (bonus) {
        reports_.Special(start, lastBonusLevel, play, progress_);
    } else {
        reports_.Regular(start, completedLevels, play);
    }
}

void GameManager::Update() {
    if (sessionStarted_) UpdateRemoveAdsButton();
}

const char* GameManager::MissingReference() const {
    if (!engine::Camera::main()) return "main camera";
    if (config.Levels.empty() || config.Levels.front().levels.empty()) return "level list";
    if (bonusLevel.bonusLevels.empty()) return "bonus level groups";
    const std::pair<const void*, const char*> references[] = {
        {gameData, "gameData"}, {drawer, "drawer"}, {confetti, "confetti"}, {tutorial, "tutorial"}, {view.get(), "view"},
    };
    for (const auto& [reference, name] : references) {
        if (!reference) return name;
    }
    return view->MissingReference();
}

// Straight into the fields: nothing is written back. A position below 0 is put right by Start.
void GameManager::ReadProgress() {
    lastBonusLevel = progress_.Count(PrefsKeys::LastBonusLevel);
    levelIndex = progress_.Value(PrefsKeys::LevelIndex);
    completedLevels = progress_.Count(PrefsKeys::CompletedLevels);
}

void GameManager::SetLevels() { levels = config.Levels.front().levels; }

void GameManager::SetAspectRatio() {
    engine::Camera* camera = engine::Camera::main();
    const float aspect = camera->aspect();
    Log::Info("Camera aspect: {0}", aspect);
    // Screens narrower than 9:16 see more of the world so the figure keeps its margins.
    camera->orthographicSize = aspect < 0.5625f ? 6.25f : 5.0f;
}

void GameManager::SetCurrentLevel(Level* level) {
    reports_.SetCustomKey("current_level", level ? level->name() : "null");
    currentLevel = level;
}

void GameManager::SetIsLevelStarted(bool started) {
    if (started && !isLevelStarted && currentLevel) currentLevel->NotifyPlay();
    reports_.SetCustomKey("is_level_started", engine::BoolText(started), false);
    isLevelStarted = started;
}

void GameManager::SetLevelIndex(int value) {
    progress_.Store(PrefsKeys::LevelIndex, value);
    levelIndex = value;
}

void GameManager::SetCompletedLevels(int value) {
    progress_.Store(PrefsKeys::CompletedLevels, value);
    completedLevels = value;
}

void GameManager::SetGameSession(int value) {
    progress_.Store(PrefsKeys::GameSession, value);
    reports_.SetCustomKey("game_session", std::to_string(value));
    gameSession = value;
}

// The hint button's video badge follows the flag, so a purchase made in play takes it off at once. The
// game's flag and the advertising controller's copy are stored together. The controller's setter turns
// interstitials back on with the other formats; the solved-level rule takes them off again at once.
void GameManager::SetRemoveAds(bool value) {
    const ProgressStore::Change flags(progress_);
    progress_.StoreFlag(PrefsKeys::RemoveAds, value);
    if (ads) ads->SetRemoveAds(value);
    EnableInterstitialByConfig();
    reports_.SetCustomKey("remove_ads", engine::BoolText(value));
    removeAds = value;
    if (sessionStarted_) view->SetHintAdRequired(!value);
}

void GameManager::SetInternetConnection(bool value) {
    if (value != internetConnection) view->ShowNoConnection(!value);
    internetConnection = value;
}
