// The SDK's advertising sample: its lines without the game's extra reactions, the controller it starts,
// the rewarded video shown only once it is ready within its wait, the app-open ad on coming back.
#include "sdk/ads/samples/AdsSample.h"

#include <gtest/gtest.h>

#include "support/AdsWorld.h"

using engine::AdFormat;
using SDK::Monetization::Ads::Samples::AdsSample;
using testsupport::AdsWorld;

namespace {

// The controller's placements with the one the sample asks for by name.
nlohmann::json WithRewardedVideo() {
    nlohmann::json placements = testsupport::DefaultAdsSettings()["placements"];
    placements.push_back({{"placement", "DefaultRewardedVideo"}, {"type", "Rewarded"}});
    return {{"placements", placements}};
}

struct SampleWorld : AdsWorld {
    explicit SampleWorld(const nlohmann::json& ads = WithRewardedVideo()) : AdsWorld(ads) {
        sample = engine().scene().CreateObject("AdsSample")->AddComponent<AdsSample>();
        sample->ads = &this->ads();
    }
    // The sample starts the controller; consent is the scene's business, given first.
    void StartThroughSample() {
        ads().SetConsent(true);
        sample->Initialize();
        sdk().FinishInitialization();
        Frames(2);
        engine::Log::ClearCapture();
    }
    AdsSample* sample = nullptr;
};

TEST(AdsSample, StartsTheControllerAndWritesTheLinesWithoutTheGamesReactions) {
    SampleWorld w;
    EXPECT_FALSE(w.ads().IsInitialized());
    w.StartThroughSample();
    ASSERT_TRUE(w.ads().IsInitialized());

    w.Load(AdFormat::Banner, "u-banner");
    EXPECT_EQ(AdsWorld::Info("OnLoaded Banner"), 1);
    EXPECT_EQ(w.sdk().Count("show Banner u-banner"), 0);  // the game's helper would show it

    w.Load(AdFormat::Interstitial, "u-interstitial");
    w.ads().Show("DefaultInterstitial");
    w.Open(AdFormat::Interstitial, "u-interstitial");
    w.Close(AdFormat::Interstitial, "u-interstitial");
    EXPECT_EQ(AdsWorld::Info("OnOnpen Interstitial DefaultInterstitial"), 1);
    EXPECT_EQ(AdsWorld::Info("OnClose Interstitial DefaultInterstitial"), 1);
    // Only the controller's own pass of requests after the close: one delay line, not the helper's two.
    EXPECT_EQ(AdsWorld::Info("OnAdDelayed: Interstitial Last interstitial displayed 0sec ago. Timeout: 60sec"), 1);

    w.ads().IsReady("Nowhere");
    EXPECT_EQ(AdsWorld::Lines(engine::LogLevel::Error, "OnAdError Nowhere GetNullPlacement"), 1);
}

TEST(AdsSample, ShowsTheRewardedVideoOnlyWhenItIsReadyWithinFiveSeconds) {
    struct Case {
        const char* name;
        double loadsAfter;  // seconds after the ask; negative: never
        int shows;
    };
    for (const Case& c : {Case{"ready at once", 0.0, 1}, Case{"ready after 4.5 s", 4.5, 1},
                          Case{"ready after 5.5 s", 5.5, 0}, Case{"never ready", -1.0, 0}}) {
        SampleWorld w;
        w.StartThroughSample();
        if (c.loadsAfter == 0.0) w.Load(AdFormat::Rewarded, "u-rewarded");
        w.sample->ShowRewardedVideo();
        if (c.loadsAfter > 0.0) {
            w.Seconds(c.loadsAfter);
            w.Load(AdFormat::Rewarded, "u-rewarded");
        }
        w.Seconds(6.0);
        EXPECT_EQ(w.sdk().Count("show Rewarded u-rewarded"), c.shows) << c.name;
    }
}

TEST(AdsSample, AsksForAPlacementTheGameDoesNotConfigure) {
    SampleWorld w(nlohmann::json::object());  // the controller's placements alone: no DefaultRewardedVideo
    w.StartThroughSample();
    w.Load(AdFormat::Rewarded, "u-rewarded");
    w.sample->ShowRewardedVideo();
    w.Seconds(6.0);
    EXPECT_GE(AdsWorld::Lines(engine::LogLevel::Error, "OnAdError DefaultRewardedVideo GetNullPlacement"), 1);
    EXPECT_EQ(w.sdk().Count("show Rewarded u-rewarded"), 0);
}

TEST(AdsSample, ComingBackShowsAnAppOpenAdAndLeavingShowsNothing) {
    SampleWorld w;
    w.StartThroughSample();
    w.Load(AdFormat::AppOpen, "u-app-open");
    w.engine().SetFocused(false);
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 0);
    w.engine().SetFocused(true);  // unlike the game's helper, no stored game session is needed
    EXPECT_EQ(w.sdk().Count("show AppOpen u-app-open"), 1);
}

TEST(AdsSample, WithoutAControllerEachOperationWarnsAndDoesNothing) {
    SampleWorld w;
    w.sample->ads = nullptr;
    w.sample->Initialize();
    w.sample->ShowRewardedVideo();
    w.engine().SetFocused(true);
    EXPECT_EQ(AdsWorld::Warnings("Ads sample has no controller"), 2);
    EXPECT_FALSE(w.ads().IsInitialized());
}

}  // namespace
