// Start-up, the properties that report what they store, and the remote tuning.
#include "gameplay/GameManager.h"

#include <string>

#include "gameplay/Level.h"
#include "gameplay/StrokeReferee.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/services/system/Haptics.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"

namespace {
// Screens narrower than 9:16 see more of the world so the figure keeps its margins.
void FitCameraToScreen(engine::Camera& camera) {
    engine::Log::Info("Camera aspect: {0}", camera.aspect());
    // The size is half the visible height. At 1080x2400 the aspect is 0.45, so half the width is
    // 6.25 * 0.45 = 2.8125, exactly what a 9:16 screen shows with 5 (5 * 0.5625); keeping 5 would
    // leave 2.25.
    camera.orthographicSize = camera.aspect() < 0.5625f ? 6.25f : 5.0f;
}
}  // namespace

void GameManager::Configure(GameManagerParts parts) {
    parts_ = std::move(parts);
    // UseLevelSet takes front() of the list, which must not be empty.
    if (!parts_.config.Levels.empty()) UseLevelSet();  // the first set, until the remote tuning chooses
    // Added here so that it exists by the time Start wires it in JudgeStrokes.
    referee_ = gameObject().AddComponent<StrokeReferee>();
}

// The analytics router and the advertising controller are the scene's single objects of their types;
// without the router initialised the remote values are not applied in this run.
void GameManager::Start() {
    // Leaving early keeps sessionStarted_ false, which turns Update and CompleteLevel into no-ops.
    if (const char* missing = parts_.Missing()) {
        engine::Log::Warning("GameManager: the scene gives it no {0}; no level is played", missing);
        return;
    }
    engine::Scene& scene = gameObject().scene();
    auto* analytics = scene.FindObjectOfType<SDK::Analytics::AnalyticsController>();
    adsAndPurchases_.Use(scene.FindObjectOfType<SDK::Monetization::Ads::AdsController>());
    remote_.Use(analytics);
    reviewLevels = remote_.ReviewLevels();
    progress_.Restore();
    FitCameraToScreen(*engine::Camera::main());
    adsAndPurchases_.GateInterstitial();
    progress_.CountSession();
    // Assigns levels again, so it has to run before Enter takes the list's size and SetLevel
    // indexes it.
    if (analytics && analytics->IsInitialized()) ApplyRemoteConfig();
    adsAndPurchases_.Connect(SDK::Monetization::IAP::IAPController::Instance());
    engine::Haptics::Initialize();
    parts_.view->Initialize(*this, {.previousLevel = [this] { PreviousLevel(); }, .screenOpened = [this] { OnScreenOpened(); }});
    JudgeStrokes();
    sessionStarted_ = true;
    adsAndPurchases_.BeginPlay();
    progress_.Enter(static_cast<int>(levels.size()));
    // operator[] checks no bounds: levels must hold at least one id and LevelIndex() must lie
    // within it.
    SetLevel(levels[LevelIndex()], false);
}

void GameManager::Update() {
    if (sessionStarted_) adsAndPurchases_.ShowRemoveAdsButton();
}

void GameManager::JudgeStrokes() {
    // The level and the started flag are passed as callbacks, not values, because each SetLevel
    // replaces the Level object and resets the flag; the referee asks for the current ones. A
    // verdict comes back through CompleteLevel.
    referee_->Judge(*parts_.drawer,
                    {.level = [this] { return currentLevel; },
                     .isLevelStarted = [this] { return isLevelStarted; },
                     .began = [this] { SetIsLevelStarted(true); },
                     .judged = [this](bool solved) { CompleteLevel(solved); }},
                    parts_.settings.drawRange);
}

void GameManager::ApplyRemoteConfig() {
    const RemoteTuning::Values remote = remote_.Read();
    level_list_second = remote.levelListSecond;
    const std::string summary = RemoteTuning::Summary(remote);
    reports_.SetCustomKey("remote_config", summary);
    engine::Log::Info("Apply remote config:\n\n{0}", summary);
    // SetLevel hands this to the connection check, so a new value counts from the next level
    // opened; levelToShowBonus is read at each regular solve.
    parts_.config.InternetRequired = remote.internetConnectionTest;
    parts_.settings.levelToShowBonus = remote.rateSpecialLevel;
    adsAndPurchases_.SetDelays(remote.interstitialTimeout, remote.rewardedTimeout);
    adsAndPurchases_.GateInterstitial();
    UseLevelSet();
    reviewLevels = RemoteTuning::RateLevels(remote.appReviewInitialLevel, remote.appReviewRemindRate);
}

void GameManager::OnScreenOpened() {
    parts_.view->FoldSettings();
    adsAndPurchases_.RequestAllWhenReady();
}

void GameManager::ReportEvent(const std::string& key, const EventParameters& parameters) { reports_.Event(key, parameters); }
void GameManager::ReportDesignEvent(const std::string& key, const EventParameters& parameters) {
    reports_.DesignEvent(key, parameters);
}

// Null is accepted: PlaceLevel passes on whatever Instantiate returned, and the key then reads
// "null".
void GameManager::SetCurrentLevel(Level* level) {
    reports_.SetCustomKey("current_level", level ? level->name() : "null");
    currentLevel = level;
}

void GameManager::SetIsLevelStarted(bool started) {
    // Tests the old flag, so it must come before the assignment below. Only the change from false
    // to true notifies: after a failed first stroke the flag stays true, and a second stroke on
    // the same level does not notify again. Placing or solving a level resets it.
    if (started && !isLevelStarted && currentLevel) currentLevel->NotifyPlay();
    reports_.SetCustomKey("is_level_started", engine::BoolText(started), false);
    isLevelStarted = started;
}
