#pragma once
// The game's controller: restores the progress, opens the level the player is at, judges every stroke,
// completes or fails the level, decides when a bonus level is earned and moves on to the next regular or
// bonus level. It also reports the level progress to analytics. It reaches the interface only through its
// view (GameView.h) and analytics only through its reports (GameReports.h), both handed in by the scene.
//
// Its sources: GameManager.cpp (start-up, properties, reports), GameManagerLevels.cpp (opening levels),
// GameManagerCompletion.cpp (solving, the bonus decision), GameManagerJudging.cpp (the drawer's
// notifications), GameManagerAds.cpp (the advertising and purchase decisions, hint and bonus rewards),
// GameManagerRemote.cpp (applying the remote tuning) and GameManagerSettings.cpp (the "game" settings).
// Each other job is a part with its own state: StrokeJudge, ProgressStore (the one writer of the progress
// keys), BonusCadence, PlayAds, RemoveAdsPurchase, RatePrompt, LevelReports, ConnectionProbe, RemoteTuning.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/BonusLevel.h"
#include "gameplay/Configuration.h"
#include "gameplay/ConnectionProbe.h"
#include "gameplay/GameReports.h"
#include "gameplay/LevelReports.h"
#include "gameplay/PlayAds.h"
#include "gameplay/ProgressStore.h"
#include "gameplay/RatePrompt.h"
#include "gameplay/RemoteTuning.h"
#include "gameplay/RemoveAdsPurchase.h"
#include "gameplay/GameView.h"
#include "gameplay/SdkControllerDeclarations.h"
#include "gameplay/StrokeJudge.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class Drawer;
class GameData;
class Level;
class Point;
class Tutorial;


class GameManager : public engine::Component {
public:
    using EventParameters = LevelReports::EventParameters;

    // What the scene builds for the controller; all but the reports are needed to play.
    struct Parts {
        GameData* gameData = nullptr;
        std::unique_ptr<GameView> view = nullptr;        // the screens, side views and sounds
        std::unique_ptr<GameReports> reports = nullptr;  // analytics; none: nothing is reported
        Drawer* drawer = nullptr;
        engine::ParticleSystem* confetti = nullptr;
        Tutorial* tutorial = nullptr;
    };

    // Scene-configured data.
    Configuration config;
    BonusLevel bonusLevel;
    float drawRange = 0.5f;  // the base catch radius in world units

    // Play state.
    bool itsBonusLevel = false;  // from earning a bonus level until NextLevel
    int lastBonusLevel = 0;      // bonus levels earned since installation; persisted
    int levelToShowBonus = 0;    // the bonus cadence L: every L-th solved regular level earns one
    int level_list_second = 0;
    std::vector<int> reviewLevels;  // level positions at which the rate prompt may come
    bool testInternetConnection = false;  // set: every probe answers testInternetConnected, whatever the network
    bool testInternetConnected = false;
    std::vector<std::string> levels;  // the regular level ids in play order
    int bonusLevelCount = 0;          // index, within the current bonus group, of the next level to open

    // Raised with the verdict of every judged stroke, before the level is completed or failed.
    engine::OwnedEvent<GameManager, bool> OnLevelJudged;
    // Raised for every correct point a stroke reaches, in the order the stroke passes them.
    engine::OwnedEvent<GameManager, Point*> OnPointReached;

    ~GameManager() override { StopAllCoroutines(); }  // its sequences touch members until they go

    // Before Start; a controller given only a drawer judges strokes and plays no level.
    void Configure(Parts parts);
    void Start() override;
    void Update() override;

    // The configured values (levelToShowBonus, drawRange and the connection probe's test override) from
    // the "game" settings section; a bad one keeps its default with a warning. Before Start.
    void ReadSettings(const nlohmann::json& section);

    const Configuration& Config() const { return config; }

    Level* CurrentLevel() const { return currentLevel; }
    // Also sets the custom key "current_level" to the level's name ("null" without one).
    void SetCurrentLevel(Level* level);
    bool IsLevelStarted() const { return isLevelStarted; }
    // Turning it on raises the current level's OnPlay.
    void SetIsLevelStarted(bool started);
    int LevelIndex() const { return levelIndex; }
    int CompletedLevels() const { return completedLevels; }
    int GameSession() const { return gameSession; }
    bool RemoveAds() const { return removeAds; }
    bool InternetConnection() const { return internetConnection; }
    int DrawAttempts() const { return drawAttempts; }

    // Opens the level `id` of the regular list, or of the bonus folder when `bonus`.
    void SetLevel(const std::string& id, bool bonus);
    // The bonus group (lastBonusLevel − bonusCounters) modulo the group count: 0 the one earned next,
    // 1 the one earned last.
    const BonusLevelComponent& GetBonusLevel(int bonusCounters) const;

    void CompleteLevel(bool complete);
    // The debug button: one level back in the list (in memory only), opened at once.
    void PreviousLevel();
    // The next regular level.
    void NextLevel();
    // The level of the regular list at levelIndex.
    void OpenNextLevel();
    // The bonus level `level`.
    void OpenNextLevel(const std::string& level);
    // The next level of the bonus group earned last; back to the regular list when it is finished.
    void NextBonusLevel();
    // The level-complete screen's next button: NextBonusLevel while a bonus level is played, else NextLevel.
    void ContinueAfterLevel();
    // Every screen the interface opens: the settings drop-down folds.
    void OnScreenOpened();

    // The hint button: shows the level's points (free when ads are removed, else for a rewarded ad).
    void TipForRewardedVideo();
    // The bonus offer's rewarded unlock.
    void ShowBonusLevelReward();
    // The remove-ads offer.
    void BuyRemoveAds();
    // true: opens the rate screen over the open screens; false: reopens what was open before.
    void ShowRateScreen(bool show);

    void ReportEvent(const std::string& key, const EventParameters& parameters = nullptr);
    void ReportDesignEvent(const std::string& key, const EventParameters& parameters = nullptr);

    // Puts the three judging handlers on the drawer's notifications, for the rest of this controller's life.
    void AddJudgingHandlers();

private:
    static constexpr int kLevelSolvedSound = 0;
    static constexpr int kFailedStrokeSound = 3;

    // The stored properties, persisted at once.
    void SetLevelIndex(int value);
    void SetCompletedLevels(int value);
    void SetGameSession(int value);
    void SetRemoveAds(bool value);
    // A change shows or hides the no-connection popup.
    void SetInternetConnection(bool value);

    // Start-up.
    // Camera half-height 6.25 on screens narrower than 9:16, else 5.
    void SetAspectRatio();
    // The first level set of the configuration.
    void SetLevels();
    const char* MissingReference() const;
    void ReadProgress();
    void UpdateRemoveAdsButton();

    // Opening a level.
    bool PlaceLevel(const engine::Template& level);
    void ShowLevelScreens(bool bonus);
    void StartTutorial();
    void OnCompleteClip();

    // Completion.
    void SolveLevel();
    void Celebrate();
    void DecideBonus(int solvedBefore);
    void FailStroke();

    // Remote tuning.
    void ApplyRemoteConfig();

    // Advertising and purchases.
    void WireAdsAndPurchases();
    void OnAdsReady();
    void EnableInterstitialByConfig();
    void GiveHint(bool rewarded);

    void ShowPoints();

    // The level in play started or solved.
    void ReportLevel(bool start, bool bonus);

    // Judging.
    void BeginStroke(engine::Vector2 pressed);
    // One accepted sample, while a stroke is under way on a level.
    void JudgeSample(engine::Vector2 p);
    void Reach(Point* point);
    void JudgeStroke(engine::Vector2 end);

    GameData* gameData = nullptr;
    std::unique_ptr<GameView> view;
    std::unique_ptr<GameReports> reports;
    Drawer* drawer = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    Tutorial* tutorial = nullptr;
    // The SDK controllers, found at start; none: no advertising, no remote tuning.
    SDK::Monetization::Ads::AdsController* ads = nullptr;
    SDK::Analytics::AnalyticsController* analytics = nullptr;
    bool sortTutorialAlongCurve = true;  // configured, not read: each level carries its own flag
    bool firstShow = false;  // a bonus level has just been earned; its offer is still to come
    Level* currentLevel = nullptr;
    bool isLevelStarted = false;
    int levelIndex = 0;
    int completedLevels = 0;
    LevelReports reports_{reports};
    ProgressStore progress_;  // every progress key is written through it
    RemoteTuning remote_;     // the analytics router's values, once found
    ConnectionProbe connection_{*this, [this](bool connected) { SetInternetConnection(connected); }};
    PlayAds playAds_{*this, ads, view};
    RemoveAdsPurchase removeAdsPurchase_{[this](bool owned) { SetRemoveAds(owned); }, reports_};
    RatePrompt ratePrompt_{*this, view, reviewLevels, progress_, [this] { view->ShowNextButton(itsBonusLevel); }};
    StrokeJudge judge_{[this](Point* point) { Reach(point); }};
    int gameSession = 0;
    bool removeAds = false;
    int drawAttempts = 0;  // strokes ended on the current level
    bool internetConnection = true;
    bool sessionStarted_ = false;  // false: the scene left the controller unconfigured; it only judges
    engine::RoutineHandle progressBar_;
    std::vector<engine::Connection> sdkHooks_;
    std::vector<engine::Connection> judging_;
};
