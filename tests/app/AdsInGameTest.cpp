// Advertising in the running game with the local ad network: the banner once it has loaded.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameManager.h"
#include "platform/engine/Log.h"
#include "support/GameSession.h"
#include "support/LoopbackHttpServer.h"

using nlohmann::json;
using testsupport::GameSession;

namespace {

// The server is a fixture member, so it outlives the GameSession that each test creates in its
// body.
class AdsInGame : public ::testing::Test {
protected:
    testsupport::LoopbackHttpServer server;

    json Settings(const json& remote) {
        // The route is set before the address is handed out, so the values are in place when the
        // game asks for them.
        server.SetRoute("/remote.json", {.body = remote.dump()});
        return {{"remoteConfig", {{"url", server.Url("/remote.json")}}}};
    }
};

}  // namespace

TEST_F(AdsInGame, TheBannerIsShownOnceLoaded) {
    GameSession s(Settings({{"rate_special_level", 0}}));
    const auto logged = [](const char* text) {
        for (const auto& line : engine::Log::Captured()) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(s.StepUntil([&] { return logged("OnLoaded Banner"); }));
}

TEST_F(AdsInGame, AnInterstitialComesBetweenLevelsOnlyOnceEnoughLevelsAreSolved) {
    // With interstitial_timeout at 0 pacing plays no part, so only the count of solved levels
    // decides.
    json settings = Settings({{"first_interstitial_show", 3}, {"interstitial_timeout", 0}, {"rate_special_level", 0},
                              {"app_review_initial_level", 1000}});
    settings["adNetwork"] = {{"formats", {{"Interstitial", {{"fill", 1.0}}}}}};
    GameSession s(settings);
    const auto advertised = [&] { return s.ButtonNamed("AdCloseButton") != nullptr; };
    // With first_interstitial_show at 3, moving on from the first three levels brings no ad; the
    // fourth does.
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(s.SolveAndMoveOn()) << level;
        EXPECT_FALSE(advertised()) << level;
    }
    // Remembered to show that the game stays on the solved level until the ad is closed.
    const std::string solved = s.Level();
    // Solve and the tap are separate here because the ad comes between them and the next level.
    ASSERT_TRUE(s.runner().Solve());
    ASSERT_TRUE(s.TapWhenShown("NextButton"));
    ASSERT_TRUE(s.StepUntil(advertised));
    EXPECT_EQ(s.Level(), solved) << "the next level waits for the advertisement";
    ASSERT_TRUE(s.runner().Tap("AdCloseButton"));
    EXPECT_TRUE(s.StepUntil([&] { return s.Level() != solved; }));
}
