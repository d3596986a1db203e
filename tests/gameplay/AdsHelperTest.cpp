// The game's ad listener: its lines, the banner on every load, the reload after each close and the
// app-open ad when the player comes back.
#include <gtest/gtest.h>

#include "support/AdsWorld.h"
#include "gameplay/AdsHelper.h"
#include "gameplay/PrefsKeys.h"

using engine::AdFormat;
using testsupport::AdsWorld;

namespace {

// An AdsWorld with the helper already listening. The helper's ads and analytics are set before the
// frame in which it subscribes, and the capture is cleared last, so the setup's own log lines
// don't count towards the totals the tests expect.
struct HelperWorld : AdsWorld {
    HelperWorld() {
        helper = engine().scene().CreateObject("AdsHelper")->AddComponent<AdsHelper>();
        helper->ads = &ads();
        helper->analytics = SDK::Analytics::AnalyticsController::Instance();
        Frames(1);  // its first frame subscribes
        Start();
        engine::Log::ClearCapture();
    }
    AdsHelper* helper = nullptr;
};

TEST(AdsHelper, WritesALineForEveryAdEventWithTheTyposKept) {
    HelperWorld w;
    w.Load(AdFormat::Interstitial, "u-interstitial");
    w.ads().Show("DefaultInterstitial");
    w.Open(AdFormat::Interstitial, "u-interstitial");
    w.sdk().Raise(w.Of(AdFormat::Interstitial).clicked, "u-interstitial", {});
    // Amounts are written with at most four decimals and no padding: 0.123456 comes out as 0.1235,
    // and the banner's 0.00004 rounds down to a bare 0.
    w.sdk().Raise(w.Of(AdFormat::Interstitial).revenuePaid, "u-interstitial", testsupport::FakeAdMediation::Info("u", 0.123456));
    w.sdk().Raise(w.Of(AdFormat::Banner).revenuePaid, "u-banner", testsupport::FakeAdMediation::Info("u", 0.00004));
    w.Close(AdFormat::Interstitial, "u-interstitial");
    w.sdk().Raise(w.Of(AdFormat::AppOpen).loadFailed, "u-app-open", {204, "No fill", std::nullopt});
    // Asking for a placement name that doesn't exist is enough to raise an ad error; nothing has
    // to be shown for it.
    w.ads().IsReady("Nowhere");

    EXPECT_EQ(AdsWorld::Info("OnLoaded Interstitial"), 1);
    EXPECT_EQ(AdsWorld::Info("OnOnpen Interstitial DefaultInterstitial"), 1);
    EXPECT_EQ(AdsWorld::Info("OnClick Interstitial DefaultInterstitial"), 1);
    // The paid line carries a type name where the open, click and close lines carry
    // DefaultInterstitial. That is the expected text, not a slip in the test.
    EXPECT_EQ(AdsWorld::Info("OnPaid SDK.Monetization.Ads.Placement 0.1235 USD"), 1);
    EXPECT_EQ(AdsWorld::Info("OnPaid  0 USD"), 1);  // the banner has no current placement
    EXPECT_EQ(AdsWorld::Info("OnClose Interstitial DefaultInterstitial"), 1);
    EXPECT_EQ(AdsWorld::Warnings("OnError AppOpen AdError(code: 204, message: No fill) No waterfall info :("), 1);
    EXPECT_EQ(AdsWorld::Lines(engine::LogLevel::Error, "OnAdError Nowhere GetNullPlacement"), 1);
    // This error comes from the banner's paid event above, which finds no current placement; the
    // paid line is still written, with a gap where the placement would be.
    EXPECT_EQ(AdsWorld::Lines(engine::LogLevel::Error, "OnAdError Banner GetNullCurrentPlacement"), 1);
}

TEST(AdsHelper, EveryCloseRequestsTwiceAndTheSecondPassLoadsNothingNew) {
    HelperWorld w;
    w.Load(AdFormat::Interstitial, "u-interstitial");
    w.ads().Show("DefaultInterstitial");
    w.Open(AdFormat::Interstitial, "u-interstitial");
    // Taken after the first load, so the check below measures just what the close adds.
    const int before = w.sdk().Count("load Interstitial u-interstitial");
    w.Close(AdFormat::Interstitial, "u-interstitial");
    EXPECT_EQ(w.sdk().Count("load Interstitial u-interstitial"), before + 1);
    // Both passes ran: the gate's delay line once from each.
    EXPECT_EQ(AdsWorld::Info("OnAdDelayed: Interstitial Last interstitial displayed 0sec ago. Timeout: 60sec"), 2);
}

TEST(AdsHelper, ShowsTheBannerOnEveryBannerLoadAndReportsIt) {
    HelperWorld w;
    // Neither the SDK's calls nor the captured log is cleared between the passes, so both totals
    // run on and must equal the number of loads so far.
    for (int load = 1; load <= 2; ++load) {
        w.Load(AdFormat::Banner, "u-banner");
        EXPECT_EQ(w.sdk().Count("show Banner u-banner"), load);
        // Reported to the router, which may hold it back as a key of its own automatic ad events.
        int reports = 0;
        for (const auto& line : engine::Log::Captured()) reports += line.text.find("ad_banner_run") != std::string::npos;
        EXPECT_EQ(reports, load);
    }
}

TEST(AdsHelper, ComingBackShowsAnAppOpenAdOnlyOnceTheGameHasStartedAndLeavingShowsNothing) {
    HelperWorld w;
    w.Load(AdFormat::AppOpen, "u-app-open");
    w.engine().SetFocused(false);
    w.engine().SetFocused(true);
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 0);  // no game session stored yet
    EXPECT_EQ(AdsWorld::Info("Report event: background_app"), 1);
    EXPECT_EQ(AdsWorld::Info("Report event: foreground_app"), 1);

    // The ad loaded at the top has not been shown yet, so the stored session is what makes the
    // difference between the first return and the next one.
    w.engine().prefs().SetInt(PrefsKeys::GameSession, 1);
    w.engine().SetFocused(false);
    // Checked between leaving and returning, to pin the ad to the return; a single check at the
    // end could not tell the two apart.
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 0);
    w.engine().SetFocused(true);
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 1);
    EXPECT_EQ(AdsWorld::Info("Report event: foreground_app"), 2);
}

}  // namespace
