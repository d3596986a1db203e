// Remote tuning and the progress reports through the real game scene: the nine values and their summary,
// the bonus cadence, the interstitial gate, the rate prompt positions and the milestone design events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/analytics/CustomKeys.h"
#include "sdk/ads/AdsController.h"
#include "support/GameManagerInspector.h"
#include "support/GameSession.h"
#include "support/LoopbackHttpServer.h"

using nlohmann::json;
using testsupport::GameSession;

namespace {

// The nine values in the order the game reads them.
json Remote(int interstitial, int rewarded, int firstInterstitial, int reviewInitial, bool hintRewardEnd,
            int reviewRemind, bool internet, int levelListSecond, int cadence) {
    // The values sit in the settings themselves, so a session needs no server. The loopback test
    // takes out just the inner object and serves it as the response body. A list of pairs that
    // begin with a string becomes a JSON object here.
    return {{"remoteConfig",
             {{"values",
               {{"interstitial_timeout", interstitial}, {"rewarded_timeout", rewarded},
                {"first_interstitial_show", firstInterstitial}, {"app_review_initial_level", reviewInitial},
                {"hint_reward_end", hintRewardEnd}, {"app_review_remind_rate", reviewRemind},
                {"internet_connection_test", internet}, {"level_list_second", levelListSecond},
                {"rate_special_level", cadence}}}}}};
}

// Keeps the order and the repeats of the log, so an event sent twice appears twice.
std::vector<std::string> DesignEvents(GameSession& s) {
    std::vector<std::string> names;
    for (const auto& event : s.engine().eventLog().Events()) {
        if (event.kind == "design") names.push_back(event.name);
    }
    return names;
}

}  // namespace

TEST(RemoteTuning, TheNineValuesServedOnTheLoopbackAreAppliedAndSummedUpInReadingOrder) {
    // Declared before the session so that it is destroyed after it and can answer for as long as
    // the game runs.
    testsupport::LoopbackHttpServer server;
    // The route has to exist before the session is built, since the values are fetched during
    // start-up.
    server.SetRoute("/remote.json", {.body = Remote(30, 10, 3, 5, true, 10, false, 4, 0)["remoteConfig"]["values"].dump()});
    GameSession s(json{{"remoteConfig", {{"url", server.Url("/remote.json")}}}});
    ASSERT_EQ(server.Requests().size(), 1u);
    // The whole text is compared, so the order counts as well as the values: rate_special_level
    // comes before level_list_second, unlike in the arguments of Remote.
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("remote_config"),
              "interstitial_timeout 30\nrewarded_timeout 10\nfirst_interstitial_show 3\napp_review_initial_level 5\n"
              "hint_reward_end True\napp_review_remind_rate 10\ninternet_connection_test False\n"
              "rate_special_level 0\nlevel_list_second 4\n");
    GameManager& game = s.game();
    EXPECT_EQ(GameManagerInspector::LevelToShowBonus(game), 0);
    EXPECT_EQ(GameManagerInspector::LevelListSecond(game), 4);
    EXPECT_FALSE(game.Config().InternetRequired);
    const std::vector<int>& reviewLevels = GameManagerInspector::ReviewLevels(game);
    // The size is asserted before the first three are copied. A first level of 5 and a step of 10
    // give 5, 15 and 25.
    ASSERT_EQ(reviewLevels.size(), 101u);
    EXPECT_EQ((std::vector<int>(reviewLevels.begin(), reviewLevels.begin() + 3)), (std::vector<int>{5, 15, 25}));
    const auto* ads = s.Find<SDK::Monetization::Ads::AdsController>();  // the one the controller finds
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->interstitialDelay, 30);
    EXPECT_EQ(ads->interstitialAfterRewardedDelay, 10);
}

TEST(RemoteTuning, SolvingLevelsOneToTwentyFiveSendsExactlyTheMilestones) {
    // The first rate position is 1000, far beyond level 25, so no rate prompt gets in the way of
    // the loop.
    GameSession s(Remote(30, 10, 3, 1000, true, 0, false, 4, 0));
    for (int level = 1; level <= 25; ++level) ASSERT_TRUE(s.SolveAndMoveOn()) << level;
    // Levels 1 to 15 report both start and end, which makes 30 names, and the end of level 20 is
    // the 31st. Levels 16 to 19 and 21 to 25 must add none.
    std::vector<std::string> expected;
    for (int n = 1; n <= 15; ++n) expected.push_back("level_start_one_" + std::to_string(n));
    for (int n = 1; n <= 15; ++n) expected.push_back("level_end_one_" + std::to_string(n));
    expected.push_back("level_end_one_20");
    std::vector<std::string> milestones;
    for (const std::string& name : DesignEvents(s)) {
        // Other design events are sent along the way; only names with this part belong to the
        // comparison.
        if (name.find("_one_") != std::string::npos) milestones.push_back(name);
    }
    // In play, starts and ends alternate, while the expected list groups them, so both are sorted.
    // Sorting keeps repeats, and a milestone sent twice still fails.
    std::sort(milestones.begin(), milestones.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(milestones, expected);
    EXPECT_EQ(s.Events("cpi_level_end_light").size(), 1u);
    EXPECT_EQ(s.Events("cpi_level_end_loyalty").size(), 1u);
}

TEST(RemoteTuning, TheRatePromptComesOncePerPositionAndTheLastPositionIsKept) {
    // First position 2 and step 2 put the prompts at 2, 4, 6 and so on.
    GameSession s(Remote(30, 10, 3, 2, true, 2, false, 4, 0));
    const auto rateShown = [&] {
        const auto screens = s.Screens();
        return std::find(screens.begin(), screens.end(), "RateScreen") != screens.end();
    };
    ASSERT_TRUE(s.SolveAndMoveOn());
    // A prompt that must not come cannot be waited for, so half a second is given in which a wrong
    // one would show.
    s.Seconds(0.5f);
    EXPECT_FALSE(rateShown()) << "position 1 is no rate position";
    ASSERT_TRUE(s.SolveAndMoveOn());
    ASSERT_TRUE(s.StepUntil(rateShown));
    // The position is stored when the prompt appears, before it is closed.
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LastReviewLevel), 2);
    ASSERT_TRUE(s.runner().Tap("RateCloseButton"));
    s.Frames(2);
    EXPECT_FALSE(rateShown());

    // Index 1 is the second level, so position 2 is solved a second time, while the stored last
    // review level is still 2.
    ASSERT_TRUE(s.Restart([](engine::SettingsStore& prefs) { prefs.SetInt(PrefsKeys::LevelIndex, 1); }));
    ASSERT_TRUE(s.SolveAndMoveOn());
    s.Seconds(0.5f);
    EXPECT_FALSE(rateShown()) << "position 2 prompted before";
    // These two solve positions 3 and 4; 4 is the next rate position above the stored 2.
    ASSERT_TRUE(s.SolveAndMoveOn());
    ASSERT_TRUE(s.SolveAndMoveOn());
    ASSERT_TRUE(s.StepUntil(rateShown));
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::LastReviewLevel), 4);
}

TEST(RemoteTuning, ClosingTheRateScreenOverTheLevelCompleteScreenBringsBackItsNextButton) {
    // With the first position at 1000 no prompt comes by itself, so the only rate screen is the
    // one opened below.
    GameSession s(Remote(30, 10, 3, 1000, true, 0, false, 4, 0));
    ASSERT_TRUE(s.runner().Solve());
    ASSERT_TRUE(s.StepUntil([&] { return s.ButtonNamed("NextButton") != nullptr; }));
    s.game().ShowRateScreen(true);
    ASSERT_TRUE(s.TapWhenShown("RateCloseButton"));
    EXPECT_TRUE(s.StepUntil([&] { return s.ButtonNamed("NextButton") != nullptr; }));
    // Comparing the full list shows that the rate screen is gone and that nothing else was left
    // open.
    EXPECT_EQ(s.Screens(), std::vector<std::string>{"LevelCompleteScreen"});
}

// The settings declare no "rate_special_level": its typed read fails, and only that value stays unset.
TEST(RemoteTuning, AValueThatCannotBeReadIsLoggedAndTheOthersStillApply) {
    testsupport::LoopbackHttpServer server;
    // The server sends one value, 7, which differs from the default of 5 set below, so the check
    // can tell which of the two was applied.
    server.SetRoute("/remote.json", {.body = R"({"app_review_initial_level": 7})"});
    json defaults = json::array();
    // Eight of the nine values get a default, six numbers and two switches, all written as
    // strings. The missing one is the read that must fail.
    for (const char* key : {"interstitial_timeout", "rewarded_timeout", "first_interstitial_show", "app_review_initial_level",
                            "app_review_remind_rate", "level_list_second"}) {
        defaults.push_back({{"key", key}, {"value", "5"}});
    }
    for (const char* key : {"hint_reward_end", "internet_connection_test"}) defaults.push_back({{"key", key}, {"value", "false"}});
    GameSession s(json{{"remoteConfig", {{"url", server.Url("/remote.json")}}},
                       {"analytics", {{"remoteConfigDefaults", defaults}}}});
    EXPECT_EQ(GameManagerInspector::LevelToShowBonus(s.game()), 0);
    EXPECT_EQ(GameManagerInspector::ReviewLevels(s.game()).front(), 7);
    const std::string summary = engine::Service<engine::CustomKeys>().All().at("remote_config");
    // The search text spans two lines, so it also checks that the served value and the default
    // that follows it stand next to each other in the summary.
    EXPECT_NE(summary.find("app_review_initial_level 7\nhint_reward_end False\n"), std::string::npos) << summary;
    // The failed value is still listed, with the number the controller kept.
    EXPECT_NE(summary.find("rate_special_level 0\n"), std::string::npos) << summary;
    bool logged = false;
    for (const auto& line : engine::Log::Captured()) {
        logged |= line.level == engine::LogLevel::Error && line.text.find("rate_special_level keeps 0") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// The "game" section configures the controller; the remote cadence replaces its own only when the
// router is up as the game scene starts.
TEST(RemoteTuning, TheGameSectionsCadenceHoldsUntilTheRemoteValueIsAppliedAtStart) {
    json settings = Remote(30, 10, 3, 5, true, 10, false, 0, 6);
    // The cadence is 2 here and 6 in the remote values, so the number read later tells which
    // source won. A float holds 0.75 exactly, which lets the draw range be compared with plain
    // equality.
    settings["game"] = {{"levelToShowBonus", 2}, {"drawRange", 0.75}};
    settings["analyticsService"] = {{"latencySeconds", 1.0}};  // the router is still starting at the tap below

    GameSession early(settings, {}, false);
    ASSERT_TRUE(early.runner().Tap("PlayButton"));
    // A level on screen means the game scene has started, the moment at which remote values would
    // have been applied.
    ASSERT_TRUE(early.StepUntil([&] { return !early.Level().empty(); }));
    // Confirms that the router was still down at that moment; otherwise the cadence below would
    // prove nothing.
    ASSERT_FALSE(SDK::Analytics::AnalyticsController::Instance()->IsInitialized());
    EXPECT_EQ(GameManagerInspector::LevelToShowBonus(early.game()), 2);
    EXPECT_EQ(GameManagerInspector::DrawRange(early.game()), 0.75f);

    GameSession late(settings);  // play is tapped once the router is up
    // Same settings, but here the router was ready in time, so the remote 6 replaces the 2.
    EXPECT_EQ(GameManagerInspector::LevelToShowBonus(late.game()), 6);
    EXPECT_EQ(GameManagerInspector::DrawRange(late.game()), 0.75f);  // no remote value touches it
}
