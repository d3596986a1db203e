// The first interstitial with the shipped settings ("first_interstitial_show" 3): whatever the order in
// which advertising, the store's restore and the analytics router come up, and whenever play is tapped,
// no interstitial opens before the tap that follows the 4th solved level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"
#include "support/GameSession.h"

using testsupport::GameSession;

namespace {

// How long "at once" may take: the tap's own frame and the one after it.
constexpr int kAtOnceFrames = 2;

// Taps play on the start view at a moment of the player's choosing; true once a level is in play.
bool TapPlayWhen(GameSession& s, const std::function<bool()>& moment) {
    return s.StepUntil(moment) && s.runner().Tap("PlayButton") && s.StepUntil([&] { return !s.Level().empty(); });
}

bool RouterUp() {
    const auto* analytics = SDK::Analytics::AnalyticsController::Instance();
    return analytics && analytics->IsInitialized();
}

// Solves the level in play and taps on: the next button, or the skip of a bonus offer. Returns whether
// an interstitial opened at that tap; without one the next level must be in play at once. An ad on
// screen before the tap fails the test.
bool SolveAndTapOn(GameSession& s) {
    const std::string solved = s.Level();
    EXPECT_TRUE(s.runner().Solve()) << solved;
    std::string button;
    EXPECT_TRUE(s.StepUntil([&] {
        for (const char* name : {"NextButton", "SkipButton"}) {
            if (s.ButtonNamed(name)) button = name;
        }
        return !button.empty() || s.AdShown();
    })) << "nothing to tap on after " << solved;
    EXPECT_FALSE(s.AdShown()) << "an advertisement opened by itself after " << solved;
    if (button.empty() || s.AdShown()) return false;
    EXPECT_TRUE(s.runner().Tap(button));
    s.Frames(kAtOnceFrames);
    if (s.AdShown()) {
        EXPECT_TRUE(s.TapWhenShown("AdCloseButton"));
        EXPECT_TRUE(s.StepUntil([&] { return s.Level() != solved; })) << "no level after the interstitial";
        return true;
    }
    EXPECT_NE(s.Level(), solved) << "the tap after " << solved << " did not open the next level at once";
    return false;
}

// Plays `levels` levels from the one in play; the solved count (since installation) of each level after
// whose tap an interstitial opened.
std::vector<int> InterstitialsOver(GameSession& s, int levels) {
    std::vector<int> after;
    for (int i = 0; i < levels; ++i) {
        if (SolveAndTapOn(s)) after.push_back(s.prefs().GetInt(PrefsKeys::CompletedLevels));
    }
    return after;
}

// The store's restore answered: the remove-ads flag has been written by every hook that writes it.
bool RestoreAnswered() {
    for (const auto& line : engine::Log::Captured()) {
        if (line.text.rfind("IAP restored removeAds: ", 0) == 0) return true;
    }
    return false;
}

TEST(FirstInterstitial, ComesOnlyAtTheTapAfterTheFourthSolveWhenPlayIsTappedAsTheRouterComesUp) {
    GameSession s(testsupport::kShippedSettings, false);
    ASSERT_TRUE(TapPlayWhen(s, RouterUp));
    ASSERT_TRUE(s.StepUntil(RestoreAnswered));
    EXPECT_EQ(InterstitialsOver(s, 4), std::vector<int>{4});
}

TEST(FirstInterstitial, ComesOnlyAtTheTapAfterTheFourthSolveWhenPlayIsTappedAfterFiveSecondsInTheLoader) {
    GameSession s(testsupport::kShippedSettings, false);
    s.Seconds(5.0f);  // advertising, the store and its restore are all up before the game scene opens
    ASSERT_TRUE(TapPlayWhen(s, [] { return true; }));
    EXPECT_EQ(InterstitialsOver(s, 4), std::vector<int>{4});
}

TEST(FirstInterstitial, ASecondSessionCountsTheLevelSolvedInTheFirst) {
    GameSession s(testsupport::kShippedSettings, false);
    ASSERT_TRUE(TapPlayWhen(s, RouterUp));
    EXPECT_EQ(InterstitialsOver(s, 1), std::vector<int>{});

    s.Restart();
    ASSERT_TRUE(TapPlayWhen(s, RouterUp));
    ASSERT_TRUE(s.StepUntil(RestoreAnswered));
    EXPECT_EQ(InterstitialsOver(s, 3), std::vector<int>{4});
}

}  // namespace
