// Start-up, the properties that persist or report what they store, and the screen wiring.
#include "gameplay/GameManager.h"

#include <algorithm>
#include <string>

#include "gameplay/Drawer.h"
#include "gameplay/GameData.h"
#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "gameplay/Tutorial.h"
#include "interface/BonusLevelCompleteScreen.h"
#include "interface/InAppReview.h"
#include "interface/InterfaceAnalytics.h"
#include "interface/LevelCompleteScreen.h"
#include "interface/MainScreen.h"
#include "interface/NoAdsView.h"
#include "interface/NoConnectionView.h"
#include "interface/RateScreen.h"
#include "interface/RewardedTipView.h"
#include "interface/SettingsDropdownView.h"
#include "interface/SoundManager.h"
#include "interface/UI.h"
#include "interface/UIButton.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/Haptics.h"

using engine::Log;

namespace {

void Persist(const char* key, int value) {
    engine::SettingsStore& prefs = engine::Prefs();
    prefs.SetInt(key, value);
    prefs.Save();
}

}  // namespace

// Until the SDK layer exists there is no analytics router, advertising or purchase controller to find,
// so the steps that reach them (interstitial gating, remote tuning, the ad and purchase hooks) are not run.
void GameManager::Start() {
    if (const char* missing = MissingReference()) {
        Log::Warning("GameManager: the scene gives it no {0}; strokes are judged but no level is played", missing);
        return;
    }
    sound = SoundManager::Instance;
    inAppReview->Init(config.DeveloperEmail, config.AndroidStoreUrl, config.IosStoreUrl);
    ReadProgress();
    SetLevels();
    WireDebugButtons();
    SetAspectRatio();
    SetGameSession(engine::Prefs().GetInt(PrefsKeys::GameSession) + 1);
    // The remote value "rate_special_level" sets the bonus cadence once the analytics router serves it;
    // until then the settings file does.
    levelToShowBonus = engine::Setting<int>("/game/levelToShowBonus", 4);
    if (fcmToken) fcmToken->SetActive(config.DebugUI);
    wiring_.push_back(UI::OnButtonClick.Connect([this] { sound->PlaySound(kButtonClickSound); }));
    WireScreens();
    engine::Haptics::Initialize();
    WireViews();
    AddJudgingHandlers();
    sessionStarted_ = true;
    if (levelIndex >= static_cast<int>(levels.size())) SetLevelIndex(0);
    SetLevel(levels[levelIndex], false);
}

void GameManager::Update() {
    if (sessionStarted_) UpdateRemoveAdsButton();
}

const char* GameManager::MissingReference() const {
    if (!SoundManager::Instance) return "sound manager";
    if (!engine::Camera::main()) return "main camera";
    if (config.Levels.empty() || config.Levels.front().levels.empty()) return "level list";
    if (bonusLevel.bonusLevels.empty()) return "bonus level groups";
    const std::pair<const void*, const char*> references[] = {
        {gameData, "gameData"},         {ui, "ui"},
        {drawer, "drawer"},             {confetti, "confetti"},
        {tutorial, "tutorial"},         {inAppReview, "inAppReview"},
        {settingsView, "settingsView"}, {rewardedTipView, "rewardedTipView"},
        {noAdsView, "noAdsView"},       {adNotLoaded, "adNotLoaded"},
        {noConncetionView, "noConncetionView"},
    };
    for (const auto& [reference, name] : references) {
        if (!reference) return name;
    }
    return nullptr;
}

// Straight into the fields: nothing is written back.
void GameManager::ReadProgress() {
    const engine::SettingsStore& prefs = engine::Prefs();
    lastBonusLevel = prefs.GetInt(PrefsKeys::LastBonusLevel);
    levelIndex = prefs.GetInt(PrefsKeys::LevelIndex);
    completedLevels = prefs.GetInt(PrefsKeys::CompletedLevels);
}

void GameManager::SetLevels() { levels = config.Levels.front().levels; }

void GameManager::WireDebugButtons() {
    if (testCompleteLevel) {
        wiring_.push_back(testCompleteLevel->OnClick.Connect([this] { CompleteLevel(true); }));
        testCompleteLevel->gameObject().SetActive(config.DebugUI);
    }
    if (PrewLevel) {
        wiring_.push_back(PrewLevel->OnClick.Connect([this] {
            if (levelIndex > 0) --levelIndex;  // in memory only
            SetLevel(levels[levelIndex], false);
        }));
        PrewLevel->gameObject().SetActive(config.DebugUI);
    }
}

void GameManager::SetAspectRatio() {
    engine::Camera* camera = engine::Camera::main();
    const float aspect = camera->aspect();
    Log::Info("Camera aspect: {0}", aspect);
    // Screens narrower than 9:16 see more of the world so the figure keeps its margins.
    camera->orthographicSize = aspect < 0.5625f ? 6.25f : 5.0f;
}

void GameManager::WireScreens() {
    ui->Initialize();
    ui->GetScreen<MainScreen>()->Init(this);
    ui->GetScreen<RateScreen>()->Init(this);
    ui->GetScreen<LevelCompleteScreen>()->Init(this);
    ui->GetScreen<BonusLevelCompleteScreen>()->Init(this);
}

void GameManager::WireViews() {
    settingsView->Init(sound);
    rewardedTipView->Init();
    rewardedTipView->SetIsAdRequired(!removeAds);
    wiring_.push_back(rewardedTipView->OnClick.Connect([this] { TipForRewardedVideo(); }));
    wiring_.push_back(noAdsView->OnClick.Connect([this] { BuyRemoveAds(); }));
    wiring_.push_back(ui->OnOpen.Connect([this](UIScreen* screen) { OnScreenOpened(screen); }));
}

// Every opened screen folds the settings drop-down; it stays hidden while the rate prompt is up.
// Advertisements are requested again here once the advertising controller exists.
void GameManager::OnScreenOpened(UIScreen* /*screen*/) {
    settingsView->Open(false);
    const auto& open = ui->ActiveScreens();
    const bool rateOpen = std::find(open.begin(), open.end(), ui->GetScreen<RateScreen>()) != open.end();
    settingsView->Show(!rateOpen);
}

void GameManager::SetCurrentLevel(Level* level) {
    InterfaceAnalytics::SetCustomKey("current_level", level ? level->name() : "null");
    currentLevel = level;
}

void GameManager::SetIsLevelStarted(bool started) {
    if (started && !isLevelStarted && currentLevel) currentLevel->OnPlay.Invoke();
    InterfaceAnalytics::SetCustomKey("is_level_started", engine::BoolText(started));
    isLevelStarted = started;
}

void GameManager::SetLevelIndex(int value) {
    Persist(PrefsKeys::LevelIndex, value);
    levelIndex = value;
}

void GameManager::SetCompletedLevels(int value) {
    Persist(PrefsKeys::CompletedLevels, value);
    completedLevels = value;
}

void GameManager::SetGameSession(int value) {
    Persist(PrefsKeys::GameSession, value);
    InterfaceAnalytics::SetCustomKey("game_session", std::to_string(value));
    gameSession = value;
}

// The advertising controller is told as well once it exists.
void GameManager::SetRemoveAds(bool value) {
    Persist(PrefsKeys::RemoveAds, value ? 1 : 0);
    InterfaceAnalytics::SetCustomKey("remove_ads", engine::BoolText(value));
    removeAds = value;
}

void GameManager::SetInternetConnection(bool value) {
    if (value != internetConnection) noConncetionView->Show(!value);
    internetConnection = value;
}
