#pragma once
// The game's controller: restores the progress, opens the level the player is at, completes or fails it on
// the referee's verdict and moves on to the next regular or bonus level. It reaches the interface through
// its view and analytics through its reports, both among the parts the scene hands in. Sources:
// GameManager.cpp (start-up, properties, remote tuning), GameManagerLevels.cpp (the level flow). Every other
// job is a part with its own state: StrokeReferee, PlayProgress, ProgressStore (the one writer of the
// progress keys), BonusOffer, AdsAndPurchases, RatePrompt, LevelReports, ConnectionProbe, RemoteTuning.
#include <string>
#include <vector>

#include "gameplay/AdsAndPurchases.h"
#include "gameplay/BonusOffer.h"
#include "gameplay/ConnectionProbe.h"
#include "gameplay/GameManagerParts.h"
#include "gameplay/LevelReports.h"
#include "gameplay/PlayProgress.h"
#include "gameplay/ProgressStore.h"
#include "gameplay/RatePrompt.h"
#include "gameplay/RemoteTuning.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class Level;
class StrokeReferee;

class GameManager : public engine::Component {
    using EventParameters = LevelReports::EventParameters;

public:
    ~GameManager() override { StopAllCoroutines(); }  // its sequences touch members until they go

    // Before Start; a controller missing a part it needs to play says so at its start and plays no level.
    void Configure(GameManagerParts parts);

    const Configuration& Config() const { return parts_.config; }
    Level* CurrentLevel() const { return currentLevel; }
    bool IsLevelStarted() const { return isLevelStarted; }
    int LevelIndex() const { return progress_.LevelIndex(); }
    int CompletedLevels() const { return progress_.CompletedLevels(); }
    int GameSession() const { return progress_.GameSession(); }
    bool RemoveAds() const { return adsAndPurchases_.RemoveAds(); }
    bool InternetConnection() const { return connection_.Connected(); }

    // Opens the level `id` of the regular list, or of the bonus folder when `bonus`.
    void SetLevel(const std::string& id, bool bonus);
    // The bonus group (bonus levels earned − bonusCounters) round the groups: 0 the one earned next, 1 the
    // one earned last.
    const BonusLevelComponent& GetBonusLevel(int bonusCounters) const;
    void CompleteLevel(bool complete);
    // The next regular level, after the interstitial between levels.
    void NextLevel();
    // The level of the regular list at the stored position.
    void OpenNextLevel();
    // The bonus level `level`.
    void OpenNextLevel(const std::string& level);
    // The next level of the bonus group earned last; back to the regular list when it is finished.
    void NextBonusLevel();

    // The bonus offer's rewarded unlock.
    void ShowBonusLevelReward() { adsAndPurchases_.UnlockBonus(); }
    // The hint button: shows the level's points (free when ads are removed, else for a rewarded ad).
    void TipForRewardedVideo() { adsAndPurchases_.Hint(); }
    // The remove-ads offer.
    void BuyRemoveAds() { adsAndPurchases_.BuyRemoveAds(); }
    // true: opens the rate screen over the open screens; false: reopens what was open before.
    void ShowRateScreen(bool show) { ratePrompt_.Show(show); }

    void ReportEvent(const std::string& key, const EventParameters& parameters = nullptr);
    void ReportDesignEvent(const std::string& key, const EventParameters& parameters = nullptr);

    bool itsBonusLevel = false;  // from earning a bonus level until NextLevel

private:
    friend struct GameManagerInspector;  // the tests' look into the play state

    void Start() override;
    void Update() override;

    // The properties that report what they store.
    void SetCurrentLevel(Level* level);
    void SetIsLevelStarted(bool started);

    void JudgeStrokes();
    void ApplyRemoteConfig();
    void UseLevelSet() { levels = parts_.config.Levels.front().levels; }
    void OnScreenOpened();
    void PreviousLevel();

    bool PlaceLevel(const std::string& path);
    void ShowLevelScreens(bool bonus);
    void SolveLevel();
    void Celebrate();
    void FailStroke();
    void ReportLevel(bool start, bool bonus);

    GameManagerParts parts_;
    StrokeReferee* referee_ = nullptr;
    Level* currentLevel = nullptr;
    bool isLevelStarted = false;
    int level_list_second = 0;
    std::vector<int> reviewLevels;    // level positions at which the rate prompt may come
    std::vector<std::string> levels;  // the regular level ids in play order
    int bonusLevelCount = 0;          // index, within the current bonus group, of the next level to open
    bool sessionStarted_ = false;     // false: the scene left the controller without what it needs to play
    LevelReports reports_{parts_.reports};
    ProgressStore store_;  // every progress key is written through it
    PlayProgress progress_{store_, reports_};
    RemoteTuning remote_;  // the analytics router's values, once found
    ConnectionProbe connection_{*this, parts_.view};
    BonusOffer bonusOffer_{progress_, parts_.view};
    AdsAndPurchases adsAndPurchases_{*this, {progress_, remote_, reports_, store_, parts_.view}};
    RatePrompt ratePrompt_{*this, parts_.view, reviewLevels, store_, [this] { parts_.view->ShowNextButton(itsBonusLevel); }};
    engine::RoutineHandle progressBar_;
};
