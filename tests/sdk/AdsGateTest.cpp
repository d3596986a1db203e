// Whether a placement may be served: the gate's order and lines, the pacing delays on the wall clock,
// the skip list, DropDelay, the app-open window and the persisted remove-ads switch.
#include <gtest/gtest.h>

#include "support/AdsWorld.h"
#include "platform/engine/SettingsStore.h"

using engine::AdFormat;
using SDK::Monetization::Ads::AdsController;
using SDK::Monetization::Ads::AdType;
using SDK::Monetization::Ads::Placement;
using testsupport::AdsWorld;

namespace {

struct Started : testsupport::StartedAdsWorld {
    using StartedAdsWorld::StartedAdsWorld;
    // Dereferences the lookup without a null check, so the name must be that of a configured
    // placement.
    const Placement& P(const std::string& name) { return *ads().GetPlacement(name); }
    // An ad of the placement opens and closes now, on the wall clock.
    void Watched(const std::string& name, AdFormat format, const std::string& unit) {
        ads().Show(name);
        Open(format, unit);
        Close(format, unit);
        // With the unit loaded again, a refusal that follows comes from the delay and not from a
        // missing ad.
        sdk().ready[unit] = true;  // reloaded at once
        // The show, open and close write lines of their own; dropping them lets a test count just
        // those of its later queries.
        engine::Log::ClearCapture();
    }
};

TEST(AdsGate, AFreshControllerHasNothingConfiguredAndNoStampSet) {
    AdsController fresh;
    EXPECT_TRUE(fresh.EnabledAd().empty());
    EXPECT_TRUE(fresh.SkipAdTypes().empty());
    EXPECT_TRUE(fresh.Placements().empty());
    for (int delay : {fresh.appOpenAdDelay, fresh.interstitialDelay, fresh.rewardedDelay,
                      fresh.interstitialAfterRewardedDelay, fresh.interstitialAfterAppOpenDelay}) {
        EXPECT_EQ(delay, 0);
    }
    // The clock's minimum stands for "not yet", and a controller with such stamps reports no
    // app-open delay below.
    for (auto stamp : {fresh.LastAppOpenAdWatch(), fresh.LastInterstitialShow(), fresh.LastRewardedShow()}) {
        EXPECT_EQ(stamp, AdsController::DateTime::min());
    }
    EXPECT_FALSE(fresh.IsAppOpenDelayed());
    EXPECT_EQ(SDK::Monetization::Ads::AdTypeName(static_cast<AdType>(2)), "Interstitial");
}

TEST(AdsGate, BeforeInitialisationNothingIsReadyAndNoLineIsWritten) {
    AdsWorld w;
    w.ads().SetConsent(true);  // not initialised
    for (const Placement& p : w.ads().Placements()) {
        EXPECT_FALSE(w.ads().IsReady(p)) << p.placement;
        EXPECT_FALSE(w.ads().IsDelayed(p));
        EXPECT_FALSE(w.ads().Skip(p));
    }
    EXPECT_TRUE(engine::Log::Captured().empty());
}

// Each case starts a fresh world and asks the gate once. A refusal for a disabled or skipped
// format writes its reason, while a refusal for removed ads or for an ad that is not loaded is
// silent.
TEST(AdsGate, TheFirstFailingRuleDecidesAndWritesTheOnlyLine) {
    struct Case {
        const char* name;
        nlohmann::json ads;
        bool removeAds;
        const char* placement;
        bool ready;
        const char* line;  // the one line written, or ""
    };
    // The second case breaks two rules at once: Interstitial is missing from enabledAd and also
    // listed in skipAd. Only the disabled line may appear, which pins the order of the two checks.
    const Case cases[] = {
        {"ready", {}, false, "DefaultInterstitial", true, ""},
        {"disabled before skipped", {{"enabledAd", {"Rewarded"}}, {"skipAd", {"Interstitial"}}}, false,
         "DefaultInterstitial", false, "Interstitial is disabled!"},
        {"skipped", {{"skipAd", {"Interstitial", "AppOpen"}}}, false, "DefaultInterstitial", false,
         "OnAdSkiped: SDK.Monetization.Ads.Placement, Skip ad types: Interstitial,AppOpen"},
        {"removed", {}, true, "DefaultInterstitial", false, ""},
        {"rewarded despite removed ads", {}, true, "DefaultRewarded", true, ""},
        {"not loaded", {}, false, "DefaultRewardedInterstitial", false, ""},
    };
    for (const Case& c : cases) {
        Started w(c.ads);
        if (c.removeAds) {
            w.ads().SetRemoveAds(true);
            // SetRemoveAds takes Interstitial off the enabled list. Without enabling it again, the
            // gate would stop at the disabled rule and write its line, and the removal rule would
            // not be reached.
            w.ads().EnableAd(AdType::Interstitial, true);  // the removal still holds
            engine::Log::ClearCapture();
        }
        EXPECT_EQ(w.ads().IsReady(c.placement), c.ready) << c.name;
        // Fatal on failure, because the text check below reads element 0 of the captured lines.
        ASSERT_EQ(engine::Log::Captured().size(), std::string(c.line).empty() ? 0u : 1u) << c.name;
        if (*c.line) {
            EXPECT_EQ(engine::Log::Captured()[0].text, c.line) << c.name;
        }
    }
}

TEST(AdsGate, ADisabledFormatSaysSoAtEveryQuery) {
    Started w(nlohmann::json{{"enabledAd", {"Rewarded"}}});
    // The line is not limited to once per format or per run: three queries write three lines.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.ads().IsReady("DefaultInterstitial"));
    EXPECT_EQ(AdsWorld::Info("Interstitial is disabled!"), 3);
}

TEST(AdsGate, TheInterstitialDelayRunsFromTheCloseAndEndsExactlyAtItsLength) {
    Started w;
    w.Watched("DefaultInterstitial", AdFormat::Interstitial, "u-interstitial");
    // 59.9 s after the close is still inside the 60 s delay. The further 100 ms make it exactly 60
    // s, which already counts as free, so the delay holds only while the elapsed time is less than
    // its length.
    w.Clock(59900);
    EXPECT_FALSE(w.ads().IsReady("DefaultInterstitial"));
    EXPECT_EQ(AdsWorld::Info("OnAdDelayed: Interstitial Last interstitial displayed 59.9sec ago. Timeout: 60sec"), 1);
    w.Clock(100);
    EXPECT_TRUE(w.ads().IsReady("DefaultInterstitial"));
}

// The timeout in the line belongs to the rule that refused: an interstitial 10.5 s after a
// rewarded ad names the 30 s spacing between the two formats, not the interstitial's own 60 s.
TEST(AdsGate, EachDelayTestPicksItsLineWithTheElapsedFractionAndTheDecidingTimeout) {
    struct Case {
        const char* name;
        nlohmann::json ads;
        const char* watched;
        AdFormat format;
        const char* unit;
        int64_t laterMs;
        const char* asked;
        const char* line;
    };
    // The elapsed time is printed without trailing zeros: 10500 ms gives 10.5, 10000 ms gives 10
    // and 250 ms gives 0.25. The app-open line carries no times, and at 4 s it appears with an
    // appOpenAdDelay of 0 as well as of 1000, so that setting does not decide here.
    const Case cases[] = {
        {"interstitial after rewarded", {}, "DefaultRewarded", AdFormat::Rewarded, "u-rewarded", 10500,
         "DefaultInterstitial", "OnAdDelayed: Interstitial Last rewarded displayed 10.5sec ago. Timeout: 30sec"},
        {"a whole number of seconds", {}, "DefaultRewarded", AdFormat::Rewarded, "u-rewarded", 10000,
         "DefaultInterstitial", "OnAdDelayed: Interstitial Last rewarded displayed 10sec ago. Timeout: 30sec"},
        {"rewarded after rewarded", {{"rewardedDelay", 20}}, "DefaultRewarded", AdFormat::Rewarded, "u-rewarded",
         250, "DefaultRewarded", "OnAdDelayed: Rewarded Last rewarded displayed 0.25sec ago. Timeout: 20sec"},
        {"app open 4 s after an interstitial", {{"appOpenAdDelay", 0}}, "DefaultInterstitial",
         AdFormat::Interstitial, "u-interstitial", 4000, "DefaultAppOpen", "OnAdDelayed: AppOpen"},
        {"app open 4 s after a rewarded", {{"appOpenAdDelay", 1000}}, "DefaultRewarded", AdFormat::Rewarded,
         "u-rewarded", 4000, "DefaultAppOpen", "OnAdDelayed: AppOpen"},
    };
    for (const Case& c : cases) {
        Started w(c.ads);
        w.Watched(c.watched, c.format, c.unit);
        w.Clock(c.laterMs);
        EXPECT_FALSE(w.ads().IsReady(c.asked)) << c.name;
        EXPECT_EQ(AdsWorld::Info(c.line), 1) << c.name;
    }
}

// The counterpart of the 4 s cases above: at exactly 5000 ms the app-open is free, even with an
// appOpenAdDelay of 1000, so the gate does not use that setting after another format's ad.
TEST(AdsGate, AppOpenIsFreeFiveSecondsAfterAnotherAdWhateverItsOwnDelay) {
    for (int appOpenAdDelay : {0, 30, 1000}) {
        Started w(nlohmann::json{{"appOpenAdDelay", appOpenAdDelay}});
        w.Watched("DefaultInterstitial", AdFormat::Interstitial, "u-interstitial");
        w.Clock(5000);
        EXPECT_TRUE(w.ads().IsReady("DefaultAppOpen")) << appOpenAdDelay;
        EXPECT_FALSE(w.ads().IsAppOpenDelayed());  // nothing stamps LastAppOpenAdWatch but its callers
    }
}

// With the clock an hour back, the elapsed time is -3600 s, which is less than the delay, so the
// ad stays refused. Going forward by 3600 s and 59999 ms puts the clock 59.999 s after the stamp,
// still refused, and the last millisecond completes the 60 s.
TEST(AdsGate, AClockSetBackKeepsTheFormatDelayedUntilTheStampPlusTheDelay) {
    Started w;
    w.Watched("DefaultInterstitial", AdFormat::Interstitial, "u-interstitial");
    w.Clock(-3600 * 1000);
    EXPECT_FALSE(w.ads().IsReady("DefaultInterstitial"));
    EXPECT_EQ(AdsWorld::Info("OnAdDelayed: Interstitial Last interstitial displayed -3600sec ago. Timeout: 60sec"), 1);
    w.Clock(3600 * 1000 + 59999);
    EXPECT_FALSE(w.ads().IsReady("DefaultInterstitial"));
    w.Clock(1);
    EXPECT_TRUE(w.ads().IsReady("DefaultInterstitial"));
}

TEST(AdsGate, StampsSetFarAwayByACallerAreMeasuredWithoutOverflow) {
    Started w;
    // Gives the interstitial a spacing after an app-open, so that its gate also measures the
    // extreme stamps set below and not just IsAppOpenDelayed.
    w.ads().interstitialAfterAppOpenDelay = 30;
    w.ads().appOpenAdDelay = 30;
    // Centuries ago: the difference does not fit the clock's ticks.
    w.ads().SetLastAppOpenAdWatch(AdsController::DateTime::min() + std::chrono::hours(1));
    // A subtraction that wrapped round could come out negative and look like a stamp in the
    // future, which counts as delayed. Both answers therefore have to be those of an ad shown long
    // ago.
    EXPECT_FALSE(w.ads().IsAppOpenDelayed());
    EXPECT_TRUE(w.ads().IsReady("DefaultInterstitial"));
    // Far ahead: as with a clock set back, delayed until the stamp plus the delay.
    w.ads().SetLastAppOpenAdWatch(AdsController::DateTime::max());
    EXPECT_TRUE(w.ads().IsAppOpenDelayed());
    EXPECT_FALSE(w.ads().IsReady("DefaultInterstitial"));
}

// Moving the stamp back shortens the remaining delay by 60 s and does not clear it, and only the
// stamp of the given format moves.
TEST(AdsGate, DropDelayMovesTheStampAMinuteBack) {
    struct Case {
        AdType type;
        int interstitialDelay;
        int64_t stillDelayedMs;  // after the drop; 0: free at once
    };
    // A delay of 60 s minus the dropped 60 leaves nothing, so the ad is free at once. From 90 s,
    // 30 remain: refused at 29999 ms and free one millisecond later. Dropping the banner's delay
    // leaves the interstitial its full 60 s.
    for (const Case c : {Case{AdType::Interstitial, 60, 0}, Case{AdType::Interstitial, 90, 29999},
                         Case{AdType::Banner, 60, 59999}}) {
        Started w(nlohmann::json{{"interstitialDelay", c.interstitialDelay}});
        w.Watched("DefaultInterstitial", AdFormat::Interstitial, "u-interstitial");
        w.ads().DropDelay(c.type);
        if (c.stillDelayedMs > 0) {
            w.Clock(c.stillDelayedMs);
            EXPECT_FALSE(w.ads().IsReady("DefaultInterstitial")) << c.interstitialDelay;
            w.Clock(1);
        }
        EXPECT_TRUE(w.ads().IsReady("DefaultInterstitial")) << c.interstitialDelay;
    }
}

TEST(AdsGate, AfterAnAppOpenHasOpenedAFullScreenHandOverHoldsTheNextForTenSecondsOfGameTime) {
    Started w;
    // Before the first app-open of the run the window does not apply.
    w.ads().Show("DefaultRewarded");
    EXPECT_EQ(w.ads().DelayAppOpenTime(), 10.0f);
    w.ads().Show("DefaultAppOpen");
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 1);
    w.Open(AdFormat::AppOpen, "u-app-open");
    w.Close(AdFormat::AppOpen, "u-app-open");
    w.Open(AdFormat::Rewarded, "u-rewarded");
    w.Close(AdFormat::Rewarded, "u-rewarded");
    EXPECT_TRUE(w.ads().InitialAppOpenShow());
    w.Clock(6000);  // past the spacing after the rewarded ad
    // Both units were used up by the shows above and must count as loaded again, or the gate would
    // refuse them for that reason.
    w.sdk().ready["u-rewarded"] = w.sdk().ready["u-app-open"] = true;

    // This hand-over starts the window. The ad is neither opened nor closed afterwards, so the
    // five-second spacing after a rewarded ad is not started again and IsReady can be true below.
    w.ads().Show("DefaultRewarded");
    engine::Log::ClearCapture();
    w.Seconds(9.5);
    EXPECT_TRUE(w.ads().IsReady("DefaultAppOpen"));  // the window is no part of the gate
    w.ads().Show("DefaultAppOpen");
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 1);
    EXPECT_TRUE(engine::Log::Captured().empty());  // dropped without a line
    // 9.5 s and 0.6 s make 10.1 s of game time, just past the ten-second window.
    w.Seconds(0.6);
    w.ads().Show("DefaultAppOpen");
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 2);
}

TEST(AdsGate, RemovingAdsStoresFirstHidesEverythingAndSurvivesARestart) {
    Started w;
    w.ads().SetRemoveAds(true);
    EXPECT_EQ(w.engine().prefs().GetInt(AdsController::kRemoveAdsKey), 1);
    // Removal leaves just the two rewarded formats enabled; the other four are taken off the list.
    EXPECT_EQ(w.ads().EnabledAd(), (std::vector<AdType>{AdType::Rewarded, AdType::RewardedInterstitial}));
    EXPECT_EQ(w.sdk().Count("hide_banner u-banner"), 1);
    EXPECT_EQ(AdsWorld::Info("OnAdRemoveAds: True"), 1);
    EXPECT_TRUE(w.ads().RemoveAds());
    EXPECT_TRUE(w.ads().IsRemovedAds(w.P("DefaultBanner")));
    EXPECT_FALSE(w.ads().IsRemovedAds(w.P("DefaultRewarded")));

    // The controller after the restart has to learn of the removal from the stored setting, since
    // nothing calls SetRemoveAds(true) again.
    w.Restart();
    w.Start();
    // Both formats are loaded after the restart, so the interstitial's refusal below comes from
    // the removal and not from a missing ad.
    w.Load(AdFormat::Rewarded, "u-rewarded");
    w.Load(AdFormat::Interstitial, "u-interstitial");
    EXPECT_TRUE(w.ads().RemoveAds());
    EXPECT_FALSE(w.ads().IsReady("DefaultInterstitial"));  // enabled by the settings, but removed
    EXPECT_TRUE(w.ads().IsReady("DefaultRewarded"));

    w.ads().SetRemoveAds(false);
    EXPECT_EQ(w.engine().prefs().GetInt(AdsController::kRemoveAdsKey), 0);
    EXPECT_EQ(AdsWorld::Info("OnAdRemoveAds: False"), 1);
    // The interstitial loaded while ads were removed is usable as soon as the switch is off, with
    // no new load.
    EXPECT_TRUE(w.ads().IsReady("DefaultInterstitial"));
}

TEST(AdsGate, ARemovalStillLoadsTheFormatsItDisabled) {
    Started w;
    // Clears the loaded state, so that the request made during the removal has something to load.
    // The expected count of 2 is the start-up load plus this one.
    w.sdk().ready["u-interstitial"] = false;
    w.ads().SetRemoveAds(true);
    // A format that may not be shown now is still loaded.
    EXPECT_EQ(w.sdk().Count("load Interstitial u-interstitial"), 2);
    EXPECT_EQ(AdsWorld::Info("Interstitial is disabled!"), 1);
}

TEST(AdsGate, RemoveAdsFalseReenablesTheFourFormatsButNeverTouchesTheRewardedOnes) {
    // Starts with no format enabled, so each entry in the list afterwards was put there by the
    // call. The two rewarded formats stay disabled, as the settings had them.
    Started w(nlohmann::json{{"enabledAd", nlohmann::json::array()}});
    w.ads().SetRemoveAds(false);
    EXPECT_EQ(w.ads().EnabledAd(),
              (std::vector<AdType>{AdType::AppOpen, AdType::Banner, AdType::Interstitial, AdType::MRec}));
}

}  // namespace
