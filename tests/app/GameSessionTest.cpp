// The session flow played through the real game scene: start-up, solving, the level list wrapping
// round, the bonus cadence and the bonus groups, the failed-stroke sound and the settings switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/Configuration.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "gameplay/Tutorial.h"
#include "interface/GameScreen.h"
#include "interface/LevelCompleteScreen.h"
#include "interface/SoundManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Image.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Text.h"
#include "platform/services/analytics/CustomKeys.h"
#include "platform/services/system/Haptics.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/GameManagerInspector.h"
#include "support/GameSession.h"

using nlohmann::json;
using testsupport::GameSession;

namespace {

// The shipped level list, in play order.
const std::vector<std::string>& ShippedList() {
    // The list is copied into a static, so the configuration is loaded once and the returned
    // reference stays valid for the whole run. Expectations follow the shipped list instead of
    // repeating it.
    static const std::vector<std::string> list = Configuration::Load(Configuration::DefaultFile())->Levels.front().levels;
    return list;
}

int ListLength() { return static_cast<int>(ShippedList().size()); }

// Sets the cadence through the remote configuration: the number of solved levels that earn one
// bonus, or 0 for none.
json Cadence(int levelToShowBonus) {
    return {{"remoteConfig", {{"values", {{"rate_special_level", levelToShowBonus}}}}}};
}

// The returned function runs after this one has returned, so it holds its own copy of the list.
// The key names are kept as bare pointers and must be constants.
GameSession::Seed Stored(std::vector<std::pair<const char*, int>> keys) {
    return [keys](engine::SettingsStore& prefs) {
        for (const auto& [key, value] : keys) prefs.SetInt(key, value);
    };
}

std::string Caption(GameSession& s) { return s.Find<GameScreen>()->level->text; }

// How often the screen was opened on its own during this run.
int TimesShown(GameSession& s, const std::string& screen) {
    const auto switches = s.Events("active_screens");
    return static_cast<int>(std::count_if(switches.begin(), switches.end(),
                                          [&](const auto& e) { return e.params["value"] == screen; }));
}

// The name of the clip the effect channel played last, or "" when it has played none.
std::string LastEffect() {
    // Before the first effect there is no clip, so the empty text stands for silence.
    const SoundManager* sound = SoundManager::Instance;
    return sound && sound->soundSource->clip ? sound->soundSource->clip->name : "";
}

TEST(GameSession, AFreshStartOpensTheFirstLevelWithItsPointsAndTheHint) {
    GameSession s;
    EXPECT_EQ(s.Level(), "L1");
    EXPECT_EQ(s.game().GameSession(), 1);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::GameSession), 1);
    // Custom keys are stored as text, so the session number 1 is expected as "1".
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("game_session"), "1");
    EXPECT_EQ(s.game().LevelIndex(), 0);
    EXPECT_EQ(s.game().CompletedLevels(), 0);
    EXPECT_EQ(GameManagerInspector::LastBonusLevel(s.game()), 0);
    EXPECT_TRUE(s.game().CurrentLevel()->IsPointsVisible());
    EXPECT_TRUE(s.Find<Tutorial>()->sr->enabled());
    EXPECT_EQ(s.Screens(), std::vector<std::string>{"GameScreen"});
    EXPECT_EQ(Caption(s), "Level 1");
    EXPECT_EQ(s.Events("level_start").size(), 1u);

    // The hint glides along the points until the first stroke begins.
    const engine::Vector3 before = s.Find<Tutorial>()->sr->transform().position();
    s.Seconds(0.5f);
    EXPECT_NE(s.Find<Tutorial>()->sr->transform().position(), before);
    // Even a stroke this short, which solves nothing, puts the hint away.
    s.runner().Stroke({{0, 0}, {0.1f, 0}});
    EXPECT_FALSE(s.Find<Tutorial>()->sr->enabled());

    // A restart keeps the stored preferences, so the session count goes from 1 to 2.
    ASSERT_TRUE(s.Restart());
    EXPECT_EQ(s.game().GameSession(), 2);
}

TEST(GameSession, SolvingPersistsThePositionTheCountAndTheLevelRecord) {
    GameSession s;
    s.runner().Stroke({{0, 0}, {4, 4}});  // leaves the draw area: a failed stroke
    ASSERT_TRUE(s.SolveAndMoveOn());
    EXPECT_EQ(s.Level(), "L2");
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LevelIndex), 1);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::CompletedLevels), 1);
    const GameData::LevelData record = s.Find<GameData>()->Load("L1");
    EXPECT_TRUE(record.completed);
    // Two attempts: the failed stroke above and the one that solved the level.
    EXPECT_EQ(record.attempts, 2);
    ASSERT_EQ(s.Events("level_end").size(), 1u);
    // The analytics service takes integers as text.
    EXPECT_EQ(s.Events("level_end")[0].params, json({{"level_number", "1"}, {"level_name", "L1"}, {"attempts", "2"}}));

    // The position is read back from the store, so the game resumes at the second level rather
    // than the first.
    ASSERT_TRUE(s.Restart());
    EXPECT_EQ(s.Level(), "L2");
    EXPECT_EQ(Caption(s), "Level 2");
}

TEST(GameSession, AStoredPositionAtOrBeyondTheEndOfTheListStartsItOver) {
    // The list's length is itself one past the last valid position, so both the first bad value
    // and one well beyond it are tried.
    for (int stored : {ListLength(), ListLength() + 7}) {
        GameSession s({}, Stored({{PrefsKeys::LevelIndex, stored}, {PrefsKeys::CompletedLevels, 50}}));
        EXPECT_EQ(s.Level(), "L1") << stored;
        // The stored position is corrected too, not only the level shown.
        EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LevelIndex), 0) << stored;
        // The caption follows the count of solved levels, not the position in the list: 50 solved
        // gives "Level 51" on the first level.
        EXPECT_EQ(Caption(s), "Level 51") << stored;
    }
}

TEST(GameSession, TheLastLevelLeadsBackToTheFirstPositionWithItsHint) {
    // Starts on the last position with 39 levels solved, so one solve both wraps the position to 0
    // and raises the count to 40. The count never wraps.
    GameSession s(Cadence(7), Stored({{PrefsKeys::LevelIndex, ListLength() - 1}, {PrefsKeys::CompletedLevels, 39}}));
    ASSERT_EQ(s.Level(), ShippedList().back());
    EXPECT_FALSE(s.game().CurrentLevel()->IsPointsVisible());
    ASSERT_TRUE(s.SolveAndMoveOn());
    EXPECT_EQ(s.Level(), "L1");
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LevelIndex), 0);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::CompletedLevels), 40);
    EXPECT_EQ(Caption(s), "Level 41");
    // The points and the hint belong to the first position, so they return after 40 solved levels
    // although the last level had none.
    EXPECT_TRUE(s.game().CurrentLevel()->IsPointsVisible());
    EXPECT_TRUE(s.Find<Tutorial>()->sr->enabled());
}

TEST(GameSession, EveryThirdSolvedLevelEarnsABonusAndTheOthersCountTowardsIt) {
    GameSession s(Cadence(3));
    const auto* complete = s.Find<LevelCompleteScreen>();
    // Progress towards the bonus in percent, compared exactly. One third rounded to a float and
    // then multiplied by 100 gives 33.333336, whereas 100 divided by 3 would give 33.333332, so a
    // change in the order of the arithmetic shows up here.
    const struct {
        float from;
        float to;
    } steps[] = {{0.0f, 33.333336f}, {33.333336f, 66.66667f}};
    for (const auto& step : steps) {
        ASSERT_TRUE(s.runner().Solve());
        EXPECT_FALSE(s.game().itsBonusLevel);
        EXPECT_EQ(complete->oldPercent, step.from);
        EXPECT_EQ(complete->percents, step.to);
        ASSERT_TRUE(s.TapWhenShown("NextButton"));
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Percent 0 33.333336"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Percent 33.333336 66.66667"));
    EXPECT_EQ(complete->level->text, "Under the sea");  // the group earned next

    // The third solve completes the cadence. The bonus is recorded at the solve itself, before the
    // player has accepted the offer.
    ASSERT_TRUE(s.runner().Solve());
    EXPECT_TRUE(s.game().itsBonusLevel);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LastBonusLevel), 1);
    ASSERT_TRUE(s.StepUntil([&] { return s.Screens() == std::vector<std::string>{"BonusLevelCompleteScreen"}; }));
    EXPECT_EQ(TimesShown(s, "LevelCompleteScreen"), 2);  // not after the level that earned the bonus
    ASSERT_TRUE(s.TapWhenShown("TryFreeButton"));
    // The tap needs a moment to take effect before the level is read.
    s.Frames(2);
    EXPECT_EQ(s.Level(), "B1");
    EXPECT_EQ(s.Events("special_level_start").size(), 1u);
    EXPECT_EQ(s.Events("cpi_special_start_earnup").size(), 1u);
}

TEST(GameSession, WithACadenceOfOneEveryRegularLevelOffersABonusAndNeverTheCompleteScreen) {
    GameSession s(Cadence(1));
    for (const char* level : {"L1", "L2", "L3"}) {
        ASSERT_EQ(s.Level(), level);
        ASSERT_TRUE(s.runner().Solve());
        ASSERT_TRUE(s.StepUntil([&] { return s.Screens() == std::vector<std::string>{"BonusLevelCompleteScreen"}; }));
        ASSERT_TRUE(s.TapWhenShown("SkipButton"));  // two seconds after the offer opens
        s.Frames(2);
    }
    // Three regular levels are behind, so the fourth entry, index 3, is in play: a skipped offer
    // leads straight on.
    EXPECT_EQ(s.Level(), ShippedList()[3]);
    // A skipped bonus still counts as used up, so the next offer moves on to the following one.
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LastBonusLevel), 3);
    EXPECT_EQ(s.Events("special_level_skip").size(), 3u);
    EXPECT_EQ(TimesShown(s, "LevelCompleteScreen"), 0);
}

TEST(GameSession, WithoutACadenceNoBonusIsEverEarned) {
    GameSession s(Cadence(0));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.SolveAndMoveOn());
    EXPECT_EQ(s.Level(), ShippedList()[3]);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LastBonusLevel), 0);
    EXPECT_EQ(TimesShown(s, "BonusLevelCompleteScreen"), 0);
    // Without a cadence the progress has to stay at zero; dividing by a cadence of 0 would give
    // infinity or not-a-number instead.
    EXPECT_EQ(s.Find<LevelCompleteScreen>()->percents, 0.0f);
}

TEST(GameSession, AGroupOfThreeBonusLevelsIsPlayedToItsEndAndTheRegularListGoesOn) {
    // One bonus already earned, so the next one is the second group: three levels in the sky.
    GameSession s(Cadence(1), Stored({{PrefsKeys::LastBonusLevel, 1}}));
    ASSERT_TRUE(s.runner().Solve());
    ASSERT_TRUE(s.TapWhenShown("TryFreeButton"));
    // One bar serves the whole group, so the pointer is fetched once. Its fill counts the level in
    // play: on the first of three it already stands at a third.
    const auto* bar = s.Find<GameScreen>()->BarFilled;
    const struct {
        const char* level;
        const char* caption;
        float fill;
    } group[] = {{"B3", "In the sky", 1.0f / 3.0f}, {"B4", "Paper plane", 2.0f / 3.0f}, {"B5", "Sun", 1.0f}};
    for (const auto& bonus : group) {
        ASSERT_TRUE(s.StepUntil([&] { return s.Level() == bonus.level; }));
        // Lets the game screen settle on the new level before the caption and the bar are read.
        s.Seconds(0.2f);
        EXPECT_EQ(Caption(s), bonus.caption);
        EXPECT_FLOAT_EQ(bar->fillAmount, bonus.fill);
        EXPECT_TRUE(s.game().itsBonusLevel);
        ASSERT_TRUE(s.runner().Solve());
        ASSERT_TRUE(s.TapWhenShown("NextButton"));
    }
    ASSERT_TRUE(s.StepUntil([&] { return s.Level() == "L2"; }));
    EXPECT_FALSE(s.game().itsBonusLevel);
    // Four levels were solved but only L1 was a regular one, so the position and the count both
    // stand at 1. Bonus levels move neither.
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LevelIndex), 1);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::CompletedLevels), 1);
    EXPECT_EQ(s.Events("special_level_end").size(), 3u);
}

TEST(GameSession, TheFirstStrokeStartsTheLevelAndRaisesOnPlayOnce) {
    GameSession s;
    int plays = 0;
    // The listener hangs on the level now in play, so it has to be added before the first stroke.
    s.game().CurrentLevel()->OnPlay.AddListener([&plays] { ++plays; });
    EXPECT_FALSE(s.game().IsLevelStarted());
    s.runner().Stroke({{0, 0}, {0.5f, 0}});
    // The second stroke is there to show that a level already started does not raise the event
    // again.
    s.runner().Stroke({{0, 0}, {0.5f, 0}});
    EXPECT_TRUE(s.game().IsLevelStarted());
    EXPECT_EQ(plays, 1);
}

TEST(GameSession, AFailedStrokeSoundsOnlyWhenItEndsAwayFromAButton) {
    GameSession s;
    // The stroke that ends on a button has to come first: the last clip stays set once played, so
    // after a "Fail" the silence could no longer be told apart. The stroke still counts as an
    // attempt.
    s.runner().Stroke({{0, 0}, {0.5f, 0}, s.WorldAt("SettingsButton")});
    EXPECT_EQ(s.referee().Attempts(), 1);
    EXPECT_EQ(LastEffect(), "");
    s.runner().Stroke({{0, 0}, {0.5f, 0}, {1.0f, 0}});
    EXPECT_EQ(s.referee().Attempts(), 2);
    EXPECT_EQ(LastEffect(), "Fail");
    EXPECT_EQ(s.Level(), "L1");  // the level stays open
}

TEST(GameSession, TheSettingsSwitchesPersist) {
    GameSession s;
    ASSERT_TRUE(s.TapWhenShown("SettingsButton"));
    for (const char* name : {"HapticsButton", "MusicButton", "SoundButton"}) ASSERT_TRUE(s.TapWhenShown(name)) << name;
    // The fallback of 1 makes a key that was never written fail the check; only a stored 0 passes.
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::Vibration, 1), 0);
    EXPECT_EQ(s.prefs().GetInt(SoundManager::kMusicKey), 0);
    EXPECT_EQ(s.prefs().GetInt(SoundManager::kSoundKey), 0);
    EXPECT_EQ(s.Events("music_off").size(), 1u);
    EXPECT_EQ(s.Events("sounds_off").size(), 1u);

    // After the restart the switches can only come from the store, so this tests reading them back
    // as well as writing them.
    ASSERT_TRUE(s.Restart());
    EXPECT_FALSE(SoundManager::Instance->music);
    EXPECT_FALSE(SoundManager::Instance->sound);
    EXPECT_FALSE(engine::Haptics::Enabled());
    ASSERT_TRUE(s.TapWhenShown("SettingsButton"));
    for (const char* name : {"HapticsButtonIcon", "MusicButtonIcon", "SoundButtonIcon"}) {
        const engine::GameObject* icon = s.engine().scene().Find(name);
        ASSERT_NE(icon, nullptr) << name;
        // A switch that is off shows its icon at half opacity, and this must hold on opening the
        // settings, before anything is tapped there.
        EXPECT_EQ(icon->GetComponent<engine::Image>()->color.a, 0.5f) << name;
    }
}

}  // namespace
