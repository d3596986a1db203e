// Advertising in the running game: the SDK started by the start-up scene, the local ad network's
// overlay tapped through the scenario runner, pacing on the headless wall clock, rewards, the readiness
// wait, the game-side hooks, remove-ads across a restart, revenue lines, pictures and autoplay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "support/GameSession.h"
#include "support/TempFolder.h"

using nlohmann::json;
using SDK::Monetization::Ads::AdsController;
using testsupport::GameSession;

namespace {

// Quick ads: the service is up in a tenth of a second, loads take 0.3 s, ads can be closed after 1 s.
json QuickAds(json formats = json::object()) {
    // The "default" entry holds the common values and the named formats add their own. Rewarded
    // pays out 1 s after the close, so a test has to step on past the close to see the reward.
    json network = {{"initLatencySeconds", 0.1},
                    {"formats",
                     {{"default", {{"fill", 1.0}, {"loadLatencySeconds", 0.3}, {"watchSeconds", 1}}},
                      {"Interstitial", {{"fill", 1.0}}},
                      {"AppOpen", {{"fill", 1.0}}},
                      {"Rewarded", {{"watchSeconds", 1}, {"reward", "afterClose"}, {"rewardDelaySeconds", 1}}}}}};
    // Merged last, so a test's values win and it names just the keys it changes: {"Rewarded":
    // {"fill": 0.0}} stops rewarded ads from loading and keeps the rest.
    engine::MergeSettings(network["formats"], formats);
    // The game's remote tuning sets two delays and holds interstitials back for the first levels.
    const json remote = {{"interstitial_timeout", 60}, {"rewarded_timeout", 30}, {"first_interstitial_show", 0}};
    // The 60 and 30 set above come back as the "Timeout: 60sec" and "Timeout: 30sec" endings of
    // the delay lines checked in the pacing test.
    return {{"adNetwork", network}, {"remoteConfig", {{"values", remote}}}};
}

// A running game with its ads initialised, plus the helpers the tests share. Two clocks matter:
// Frames, Seconds and StepUntil play the game on, while ClockAt moves the wall clock, on which the
// pacing between ads is measured.
class AdsGame {
public:
    // The overrides replace the quick settings as a whole; a test that wants to change a few keys
    // passes them through QuickAds instead.
    explicit AdsGame(json overrides = QuickAds()) : session(std::move(overrides)) { Boot(); }

    // A player who reopens the game.
    void Restart() {
        session.Restart();
        Boot();
    }

    // Looked up on every call, because Restart boots the game anew and a kept reference could
    // belong to the run before.
    AdsController& ads() { return *AdsController::Instance(); }
    engine::LocalAdNetwork& network() {
        // The cast is not checked at run time: the registered mediation service must be the local
        // network.
        return static_cast<engine::LocalAdNetwork&>(engine::Service<engine::AdMediationService>());
    }
    // False when StepUntil gives up. IsReady also applies the pacing, so a loaded interstitial
    // still counts as not ready while its delay runs; move the clock past the delay first.
    bool Ready(const char* placement) {
        return session.StepUntil([&] { return ads().IsReady(placement); });
    }
    // The ad on screen closed the way a player closes it, and the close delivered to the game.
    bool CloseAd() {
        // The tap waits for the button, which comes once the ad may be closed, and the second wait
        // runs only if the tap succeeded. The two extra frames let the close reach the game's
        // callbacks before the test goes on.
        const bool closed = session.TapWhenShown("AdCloseButton") && session.StepUntil([] { return !Overlay(); });
        session.Frames(2);
        return closed;
    }
    static bool Overlay() { return engine::Engine::Get().scene().Find("AdOverlay") != nullptr; }
    // Seconds of the wall clock since the stamp.
    static double Since(AdsController::DateTime stamp) {
        return std::chrono::duration<double>(engine::WallClock::Now() - stamp).count();
    }
    // Sets the wall clock to `seconds` after the stamp.
    void ClockAt(AdsController::DateTime stamp, double seconds) { session.backend().AdvanceClock(seconds - Since(stamp)); }
    // Counts lines whose whole text matches, since the last ClearCapture; a line that merely
    // contains the text is not counted.
    static int Lines(const std::string& text) {
        int count = 0;
        for (const auto& line : engine::Log::Captured()) count += line.text == text;
        return count;
    }
    // The number in the delay line starting with `prefix`, or nullopt without one.
    static std::optional<double> DelayedSeconds(const std::string& prefix) {
        for (const auto& line : engine::Log::Captured()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. stod then reads the number and stops at the words after it: "59.9" followed by
            // "sec ago" gives 59.9. The first matching line wins, so clear the capture before the
            // step being measured.
            if (line.text.rfind(prefix, 0) == 0) return std::stod(line.text.substr(prefix.size()));
        }
        return std::nullopt;
    }

    GameSession session;

private:
    // Kept apart from the constructor because gtest's ASSERT macros return from the function they
    // are in, which has to be void.
    void Boot() {
        ASSERT_NE(AdsController::Instance(), nullptr);
        ASSERT_TRUE(session.StepUntil([this] { return ads().IsInitialized(); }));
    }
};

TEST(AdsInTheGame, TheStartUpSceneStartsTheAdsAndEveryPlacementIsLoaded) {
    AdsGame g;
    EXPECT_TRUE(g.Ready("DefaultInterstitial"));
    EXPECT_TRUE(g.Ready("DefaultRewarded"));
    EXPECT_TRUE(g.Ready("DefaultAppOpen"));
    EXPECT_EQ(AdsGame::Lines("OnAd MAX SDK Initialized"), 1);
    EXPECT_EQ(g.ads().AdvertisingId(), "38400000-8cf0-41bd-b23e-10b96e4000d0");
    EXPECT_EQ(g.session.Events("sdk").size(), 2u);  // initialise, initialised
    EXPECT_FALSE(AdsGame::Overlay());               // nothing shows by itself
}

TEST(AdsInTheGame, AnInterstitialIsPacedOnTheWallClockAndARewardedOneDelaysTheNext) {
    AdsGame g;
    ASSERT_TRUE(g.Ready("DefaultInterstitial"));
    // Empty means not answered yet, which a plain bool could not tell from an answer of false.
    std::optional<bool> shown;
    g.ads().Show("DefaultInterstitial", [&](bool s) { shown = s; });
    ASSERT_TRUE(AdsGame::Overlay());
    ASSERT_TRUE(g.CloseAd());
    ASSERT_TRUE(g.session.StepUntil([&] { return shown.has_value(); }));
    EXPECT_TRUE(*shown);
    // Waited for before the clock is moved, so that the rewarded show further down finds its ad
    // loaded.
    ASSERT_TRUE(g.Ready("DefaultRewarded"));

    // 59.9 s after the close: delayed, and the waiting form answers false at once.
    engine::Log::ClearCapture();
    g.ClockAt(g.ads().LastInterstitialShow(), 59.9);
    std::optional<bool> again;
    g.ads().Show("DefaultInterstitial", [&](bool s) { again = s; });
    // An empty optional does not equal false, so this also proves the callback ran, with no frame
    // stepped since Show.
    EXPECT_EQ(again, false);
    const auto elapsed = AdsGame::DelayedSeconds("OnAdDelayed: Interstitial Last interstitial displayed ");
    ASSERT_TRUE(elapsed.has_value());
    EXPECT_NEAR(*elapsed, 59.9, 1e-3);
    // The delay line must also be the last one logged, as back() looks at nothing earlier.
    EXPECT_NE(engine::Log::Captured().back().text.find("sec ago. Timeout: 60sec"), std::string::npos);

    // A rewarded ad, then an interstitial asked for 10 s after its close.
    std::optional<bool> rewarded;
    g.ads().Show("DefaultRewarded", [&](bool s, bool r) { rewarded = s && r; });
    ASSERT_TRUE(g.CloseAd());
    ASSERT_TRUE(g.session.StepUntil([&] { return rewarded.has_value(); }));
    EXPECT_TRUE(*rewarded);
    engine::Log::ClearCapture();
    // The rewarded ad closed no earlier than 59.9 s after the interstitial, so the clock now
    // stands at least 69.9 s after it. That is past the 60 s delay, which leaves the 30 s rewarded
    // delay as the one that holds the ad back.
    g.ClockAt(g.ads().LastRewardedShow(), 10.0);
    // Asking for readiness is enough to run the pacing check and log its line; no show is needed.
    EXPECT_FALSE(g.ads().IsReady("DefaultInterstitial"));
    const auto sinceRewarded = AdsGame::DelayedSeconds("OnAdDelayed: Interstitial Last rewarded displayed ");
    ASSERT_TRUE(sinceRewarded.has_value());
    EXPECT_NEAR(*sinceRewarded, 10.0, 1e-3);
    EXPECT_NE(engine::Log::Captured().back().text.find("sec ago. Timeout: 30sec"), std::string::npos);
}

TEST(AdsInTheGame, ARewardedShowEndsWithTheRewardItsLackOrTheDisplayFailure) {
    struct Case {
        const char* name;
        json rewarded;
        bool tapClose;
        // Shown and rewarded, in the order the Show callback receives them.
        std::pair<bool, bool> outcome;
        double secondsAfterClose;  // until the outcome, at 60 frames a second
    };
    // Without a reward the answer comes about 2 s after the close, when the wait for a late reward
    // ends. An ad that fails to display leaves nothing to close, so its case skips the tap and
    // expects the answer at once.
    const Case cases[] = {
        {"reward 1 s after close", {{"reward", "afterClose"}, {"rewardDelaySeconds", 1}}, true, {true, true}, 1.0},
        {"no reward", {{"reward", "never"}}, true, {true, false}, 2.0},
        {"display failure", {{"displayError", "no activity"}}, false, {false, false}, 0.0},
    };
    for (const Case& c : cases) {
        // A new game for each case, so that no pacing or loaded ad carries over from the case
        // before.
        AdsGame g(QuickAds({{"Rewarded", c.rewarded}}));
        ASSERT_TRUE(g.Ready("DefaultRewarded")) << c.name;
        std::optional<std::pair<bool, bool>> outcome;
        int failedEvents = 0;
        auto failed = g.ads().OnRewardedFailed.Connect([&](const auto&) { ++failedEvents; });
        g.ads().Show("DefaultRewarded", [&](bool s, bool r) { outcome = std::pair{s, r}; });
        if (c.tapClose) {
            ASSERT_TRUE(g.CloseAd()) << c.name;
        }
        // CloseAd has already stepped two frames past the close, so the measured time falls about
        // 0.03 s short, well inside the 0.1 s tolerance.
        const int64_t closed = engine::Time::FrameCount();
        ASSERT_TRUE(g.session.StepUntil([&] { return outcome.has_value(); })) << c.name;
        EXPECT_EQ(*outcome, c.outcome) << c.name;
        EXPECT_NEAR(static_cast<double>(engine::Time::FrameCount() - closed) / 60.0, c.secondsAfterClose, 0.1) << c.name;
        // The failed event belongs to an ad that was shown but brought no reward. {true, false}
        // expects one event; {false, false}, the display failure, expects none.
        const bool unrewarded = c.outcome.first && !c.outcome.second;
        EXPECT_EQ(failedEvents, unrewarded ? 1 : 0) << c.name;
    }
}

TEST(AdsInTheGame, TheReadinessWaitAnswersWhenTheAdLoadsOrWhenItsTimeIsUp) {
    struct Case {
        json rewarded;
        bool ready;
        double seconds;
    };
    // A load of 1 s answers before the 3 s limit. A fill of 0 never loads, so the limit itself
    // ends the wait with false.
    for (const Case& c : {Case{{{"loadLatencySeconds", 1.0}}, true, 1.0}, Case{{{"fill", 0.0}}, false, 3.0}}) {
        AdsGame g(QuickAds({{"Rewarded", c.rewarded}}));
        std::optional<bool> ready;
        const int64_t asked = engine::Time::FrameCount();
        g.ads().Request("DefaultRewarded", 3.0f, [&](bool r) { ready = r; });
        ASSERT_TRUE(g.session.StepUntil([&] { return ready.has_value(); }));
        EXPECT_EQ(*ready, c.ready);
        // The load began with the ads' start-up, slightly before the request, so the first case
        // may answer a little early; 0.15 s allows nine frames.
        EXPECT_NEAR(static_cast<double>(engine::Time::FrameCount() - asked) / 60.0, c.seconds, 0.15);
        if (c.ready) {
            EXPECT_EQ(g.network().LoadCount("penstroke-rewarded"), 1);  // the wait's request joined the load
        }
    }
}

TEST(AdsInTheGame, ComingBackShowsAnAppOpenAdPacedAfterOtherAdsAndHeldByTheWindowOnceOneHasOpened) {
    AdsGame g;
    ASSERT_TRUE(g.Ready("DefaultInterstitial"));
    ASSERT_TRUE(g.Ready("DefaultAppOpen"));
    g.ads().Show("DefaultInterstitial");
    ASSERT_TRUE(g.CloseAd());
    const auto interstitialClosed = g.ads().LastInterstitialShow();

    // Moves the clock, then takes the focus away and gives it back, as when a player returns to
    // the app. The log is cleared after the clock step, so the line counts that follow cover just
    // this return.
    auto comeBack = [&g](double at, AdsController::DateTime since) {
        g.ClockAt(since, at);
        engine::Log::ClearCapture();
        g.session.engine().SetFocused(false);
        g.session.engine().SetFocused(true);
        g.session.Frames(2);
    };
    // 4 s is still inside the app-open delay after another ad and 5.001 s is just past it, so the
    // two returns bracket the limit.
    comeBack(4.0, interstitialClosed);
    EXPECT_EQ(AdsGame::Lines("OnAdDelayed: AppOpen"), 1);
    EXPECT_FALSE(AdsGame::Overlay());
    comeBack(5.001, interstitialClosed);
    ASSERT_TRUE(AdsGame::Overlay());
    // The overlay's own label shows that this is the app-open ad and not another format.
    EXPECT_EQ(g.session.engine().scene().Find("AdFormat")->GetComponent<engine::Text>()->text, "AppOpen");
    ASSERT_TRUE(g.CloseAd());

    // The interstitial's hand-over opened the window, which applies now that an app-open ad has opened:
    // the close's own request skipped the app-open placement. Once it is over, a screen's request loads it.
    EXPECT_FALSE(g.ads().IsReady("DefaultAppOpen"));
    // The window runs on game time, so it has to be played through; ClockAt would not end it.
    g.session.Seconds(10.0);
    g.ads().RequestAll();
    ASSERT_TRUE(g.Ready("DefaultAppOpen"));

    // A rewarded hand-over opens the window again: for 10 s of game time the app-open ad is dropped silently.
    ASSERT_TRUE(g.Ready("DefaultRewarded"));
    g.ads().Show("DefaultRewarded");
    ASSERT_TRUE(g.CloseAd());
    // 6 s is past the pacing delay shown above, so the window alone can hold the ad back. The ad
    // is ready, no overlay opens and no delay line is logged, which tells the window from the
    // pacing.
    comeBack(6.0, g.ads().LastRewardedShow());
    EXPECT_TRUE(g.ads().IsReady("DefaultAppOpen"));
    EXPECT_FALSE(AdsGame::Overlay());
    EXPECT_EQ(AdsGame::Lines("OnAdDelayed: AppOpen"), 0);
    g.session.Seconds(10.0);
    // 20 s lies beyond the 6 s already set plus the 10 s just played, so the clock still moves
    // forward.
    comeBack(20.0, g.ads().LastRewardedShow());
    EXPECT_TRUE(AdsGame::Overlay());
}

TEST(AdsInTheGame, BuyingRemoveAdsHidesTheBannerKeepsRewardsAndLastsAcrossARestart) {
    AdsGame g;
    ASSERT_TRUE(g.session.StepUntil([&] { return g.network().IsBannerVisible(); }));  // shown on its load
    EXPECT_GT(g.network().BannerHeightPixels(), 0.0f);

    ASSERT_TRUE(g.session.TapWhenShown("NoAdsButton"));
    ASSERT_TRUE(g.session.TapWhenShown("StoreBuyButton"));
    ASSERT_TRUE(g.session.StepUntil([&] { return g.ads().RemoveAds(); }));
    // The purchase is stored twice, under the game's own key and under the ad controller's; both
    // must be written.
    EXPECT_EQ(g.session.prefs().GetInt(PrefsKeys::RemoveAds), 1);
    EXPECT_EQ(g.session.prefs().GetInt(PrefsKeys::AdsControllerRemoveAds), 1);
    EXPECT_GE(AdsGame::Lines("OnAdRemoveAds: True"), 1);
    EXPECT_FALSE(g.network().IsBannerVisible());
    EXPECT_EQ(g.network().BannerHeightPixels(), 0.0f);
    EXPECT_FALSE(g.ads().IsReady("DefaultInterstitial"));
    // Remove-ads stops banners and interstitials, while rewarded ads, which the player asks for,
    // still load and show.
    ASSERT_TRUE(g.Ready("DefaultRewarded"));
    g.ads().Show("DefaultRewarded");
    EXPECT_TRUE(AdsGame::Overlay());
    ASSERT_TRUE(g.CloseAd());

    g.Restart();
    EXPECT_TRUE(g.ads().RemoveAds());
    g.session.Seconds(2.0);  // the store's check, the banner's load and the helper asking for it in vain
    // Asked again after the 2 s because the start-up work could have overwritten the value read
    // right after the restart.
    EXPECT_TRUE(g.ads().RemoveAds());
    EXPECT_EQ(g.session.prefs().GetInt(PrefsKeys::AdsControllerRemoveAds), 1);
    EXPECT_FALSE(g.network().IsBannerVisible());
    EXPECT_TRUE(g.Ready("DefaultRewarded"));
}

TEST(AdsInTheGame, EachImpressionsRevenueIsRoundedInTheHelpersLine) {
    // The amounts are rounded to four decimals: 0.123456 becomes 0.1235, and 0.00004 rounds to
    // nothing and is printed as a bare 0.
    AdsGame g(QuickAds({{"Interstitial", {{"revenue", 0.123456}}}, {"AppOpen", {{"revenue", 0.00004}}}}));
    ASSERT_TRUE(g.Ready("DefaultInterstitial"));
    g.ads().Show("DefaultInterstitial");
    g.session.Frames(2);
    EXPECT_EQ(AdsGame::Lines("OnPaid SDK.Monetization.Ads.Placement 0.1235 USD"), 1);
    ASSERT_TRUE(g.CloseAd());
    // 6 s clears the app-open delay after the interstitial. The window does not interfere, as no
    // app-open ad has opened yet in this game.
    g.ClockAt(g.ads().LastInterstitialShow(), 6.0);
    ASSERT_TRUE(g.Ready("DefaultAppOpen"));
    g.ads().Show("DefaultAppOpen");
    g.session.Frames(2);
    EXPECT_EQ(AdsGame::Lines("OnPaid SDK.Monetization.Ads.Placement 0 USD"), 1);
}

// Runs the game executable headless on a scenario, with settings over the shipped ones; its dump, or null.
json RunGame(const testsupport::TempFolder& dir, const json& settings, const json& actions, const std::string& extra) {
    // The temporary streams are destroyed at the end of their statements, so both files are
    // written out before the game starts.
    std::ofstream(dir / "settings.json") << settings.dump();
    std::ofstream(dir / "scenario.json") << json{{"actions", actions}}.dump();
    const std::string command = std::string(PENSTROKE_BINARY_DIR) + "/penstroke --headless --data " +
                                (dir / "data").string() + " --settings " + (dir / "settings.json").string() +
                                " --script " + (dir / "scenario.json").string() + " --dump " +
                                (dir / "dump.json").string() + " " + extra + " > " + (dir / "out.txt").string() +
                                " 2>&1";
    // A failed run gives a JSON null. A dump that cannot be parsed gives a discarded value, since
    // exceptions are off. Neither is an object, so callers check is_object() before reading.
    if (std::system(command.c_str()) != 0) return nullptr;
    std::ifstream in(dir / "dump.json");
    return json::parse(in, nullptr, false);
}

// Compares whole texts. The dump must contain "log", because a const json may not be indexed with
// a missing key.
bool LogHas(const json& dump, const std::string& text) {
    for (const auto& line : dump["log"]) {
        if (line["text"] == text) return true;
    }
    return false;
}

bool IsPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    // The letters PNG stand at bytes 1 to 3 of the eight-byte signature. A shorter file fails the
    // read and so gives false.
    return in && std::string(signature + 1, 3) == "PNG";
}

TEST(AdsInTheGame, AScenarioTakesHeadlessPicturesOfTheBannerAndOfAnInterstitialBetweenLevels) {
    // Written to the build folder and not a temporary one, so the pictures can be looked at after
    // the test.
    const std::filesystem::path pictures = std::filesystem::path(PENSTROKE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(pictures);
    const json settings = QuickAds();
    // 1.5 s on the level leaves room for the 0.1 s start-up and the 0.3 s load, so the banner is
    // up when the picture is taken.
    const json start = {{{"frames", 5}}, {{"tap", "PlayButton"}}, {{"wait", 1.5}}};

    testsupport::TempFolder bannerRun;
    const json banner = RunGame(bannerRun, settings, start, "--screenshot " + (pictures / "banner.png").string());
    ASSERT_TRUE(banner.is_object());
    EXPECT_TRUE(LogHas(banner, "OnLoaded Banner"));
    EXPECT_TRUE(IsPng(pictures / "banner.png"));

    json actions = start;
    // The last wait must stay under the 1 s an ad has to be watched. After 0.5 s the interstitial
    // is open and cannot be closed yet, so the picture and the dump both catch it.
    for (const json& step : {json{{"solve", true}}, json{{"wait", 4}}, json{{"tap", "NextButton"}}, json{{"wait", 0.5}}}) {
        actions.push_back(step);
    }
    // A folder of its own gives this run fresh saved data, untouched by the banner run.
    testsupport::TempFolder interstitialRun;
    const json interstitial =
        RunGame(interstitialRun, settings, actions, "--screenshot " + (pictures / "interstitial.png").string());
    ASSERT_TRUE(interstitial.is_object());
    EXPECT_TRUE(LogHas(interstitial, "OnAdOpen: DefaultInterstitial"));
    EXPECT_FALSE(LogHas(interstitial, "OnAdClose: DefaultInterstitial"));  // still on screen at the end
    EXPECT_TRUE(IsPng(pictures / "interstitial.png"));
    bool displayed = false;
    for (const auto& event : interstitial["events"]) {
        displayed = displayed || (event["service"] == "ads" && event["kind"] == "displayed" && event["name"] == "Interstitial");
    }
    EXPECT_TRUE(displayed);
}

TEST(AdsInTheGame, AutoplayClosesAnAdTheWayAPlayerWouldAndPlaysOn) {
    AdsGame g;
    ASSERT_TRUE(g.Ready("DefaultInterstitial"));
    g.ads().Show("DefaultInterstitial");
    ASSERT_TRUE(AdsGame::Overlay());
    // Nothing in the test taps the close button, so autoplay has to get rid of the ad before it
    // can finish the level and reach L2.
    EXPECT_TRUE(Autoplay(g.session.runner(), g.session.backend(), 1));
    EXPECT_FALSE(AdsGame::Overlay());
    EXPECT_EQ(g.session.Level(), "L2");
}

}  // namespace

TEST(AdsInTheGame, EveryAdBecomesAnAutomaticAnalyticsEventThatTheGameCannotSendItself) {
    // App-open loads are made to fail, so one game yields both the events of a normal show and an
    // error event.
    AdsGame g(QuickAds({{"AppOpen", {{"loadError", "no fill"}}}}));
    ASSERT_TRUE(g.Ready("DefaultInterstitial"));
    std::optional<bool> shown;
    g.ads().Show("DefaultInterstitial", [&](bool s) { shown = s; });
    ASSERT_TRUE(g.CloseAd());
    // Reads the recorded events on every call, so it can serve as a condition while frames are
    // stepped.
    const auto count = [&](const char* name) { return g.session.Events(name).size(); };
    // At least one, because another interstitial may load after the close; the show itself must be
    // reported exactly once.
    EXPECT_GE(count("ad_interstitial_upload"), 1u);
    EXPECT_EQ(count("ad_interstitial_run"), 1u);
    EXPECT_EQ(count("ad_interstitial_end"), 1u);
    // The failure arrives after the load's delay, so it has to be waited for.
    ASSERT_TRUE(g.session.StepUntil([&] { return count("ad_app_open_error") > 0; }));
    EXPECT_FALSE(g.session.Events("ad_app_open_error")[0].params["error"].get<std::string>().empty());

    // The game's own report of a shown banner is one of those keys: the router holds it back.
    EXPECT_GE(AdsGame::Lines("Analytics Prevent duplicate debug Ad key ad_banner_run!"), 1);
    EXPECT_EQ(count("ad_banner_run"), 0u);
    // Sends a reserved key by hand: the router logs its refusal once and the count stays at the
    // one automatic event.
    SDK::Analytics::AnalyticsController::Instance()->ReportEvent("ad_interstitial_end");
    EXPECT_EQ(AdsGame::Lines("Analytics Prevent duplicate debug Ad key ad_interstitial_end!"), 1);
    EXPECT_EQ(count("ad_interstitial_end"), 1u);
}
