// The gameplay-analytics back-end's own reports of the advertising lifecycle, from the advertising
// controller's notifications, with the rewarded ad timed while the application pauses and resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/gameplayanalytics/GameplayAnalytics.h"
#include "sdk/analytics/gameanalytics/GAController.h"
#include "support/AdsWorld.h"

using engine::AdFormat;
using nlohmann::json;
using SDK::Analytics::Controllers::GAController;
using testsupport::AdsWorld;
using Action = GAController::AdAction;
using ServiceType = GAController::AdType;

namespace {

// A started advertising world plus the gameplay-analytics controller that listens to it. The two
// frames after Start let pending start-up work run before a test raises notifications.
struct GAAdsWorld : AdsWorld {
    GAAdsWorld() {
        ga = SDK::Analytics::AnalyticsController::Instance()->GameAnalyticsController();
        Start();
        Frames(2);
    }
    // Returns this service's events of one kind in the order they were logged, which the tests
    // rely on when they index the result.
    std::vector<engine::DeliveredEvent> Sent(const std::string& kind) {
        std::vector<engine::DeliveredEvent> sent;
        for (auto& e : engine().eventLog().Events()) {
            if (e.service == "gameplay-analytics" && e.kind == kind) sent.push_back(e);
        }
        return sent;
    }
    // The parameters expected for an ad event. Action and type travel as numbers, and the
    // placement is the ad unit's id, not the name passed to Show.
    static json Ad(Action action, ServiceType type, const std::string& unit) {
        return {{"action", int(action)}, {"adType", int(type)}, {"network", "ApplovinMAX"}, {"placement", unit}};
    }

    GAController* ga = nullptr;
};

// Walks an interstitial through load, open, click and close, then fails a banner load. Three ad
// events and one error must result, as the close adds nothing.
TEST(GAControllerAds, EachNotificationBecomesItsAdEvent) {
    GAAdsWorld w;
    EXPECT_TRUE(w.ga->IsInitialized());  // handed the advertising controller, it waits for none
    w.Load(AdFormat::Interstitial, "u-interstitial");
    w.ads().Show("DefaultInterstitial");
    w.Open(AdFormat::Interstitial, "u-interstitial");
    w.sdk().Raise(w.Of(AdFormat::Interstitial).clicked, "u-interstitial", testsupport::FakeAdMediation::Info("u-interstitial"));
    w.Close(AdFormat::Interstitial, "u-interstitial");  // only rewarded closes are reported
    // A failed load is reported as an error event with warning severity, not as an ad event.
    w.sdk().Raise(w.Of(AdFormat::Banner).loadFailed, "u-banner", {204, "No fill", std::nullopt});
    w.Frames(1);

    const auto ads = w.Sent("ad");
    ASSERT_EQ(ads.size(), 3u);
    EXPECT_EQ(ads[0].params, GAAdsWorld::Ad(Action::Loaded, ServiceType::Interstitial, "u-interstitial"));
    EXPECT_EQ(ads[1].params, GAAdsWorld::Ad(Action::Show, ServiceType::Interstitial, "u-interstitial"));
    EXPECT_EQ(ads[2].params, GAAdsWorld::Ad(Action::Clicked, ServiceType::Interstitial, "u-interstitial"));
    const auto errors = w.Sent("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].params["severity"], int(GAController::ErrorSeverity::Warning));
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(errors[0].params["message"].get<std::string>().rfind("Ad Banner ", 0), 0u) << errors[0].params;
}

// The expected duration is 2000 + 1500 = 3500; the 60000 that pass while the application is paused
// must not count.
TEST(GAControllerAds, ARewardedAdIsTimedWithoutThePauseOfTheApplication) {
    GAAdsWorld w;
    w.Load(AdFormat::Rewarded, "u-rewarded");
    w.ads().Show("DefaultRewarded");
    w.Open(AdFormat::Rewarded, "u-rewarded");
    EXPECT_EQ(w.ga->currentRewardedVideoPlacement(), "u-rewarded");
    w.Clock(2000);
    w.engine().SetPaused(true);
    // The cast to a reference throws if the registered client is not the local one, so the timer
    // checks never run on another implementation.
    auto& library = dynamic_cast<engine::LocalGameplayAnalytics&>(engine::Service<engine::GameplayAnalyticsClient>());
    EXPECT_TRUE(library.TimerPaused("u-rewarded"));
    w.Clock(60000);
    w.engine().SetPaused(false);
    EXPECT_FALSE(library.TimerPaused("u-rewarded"));
    w.Clock(1500);
    w.Reward(AdFormat::Rewarded, "u-rewarded");
    w.Close(AdFormat::Rewarded, "u-rewarded");
    w.Frames(2);  // the reward is confirmed after the close

    const auto ads = w.Sent("ad");
    ASSERT_EQ(ads.size(), 4u);
    EXPECT_EQ(ads[0].params, GAAdsWorld::Ad(Action::Loaded, ServiceType::RewardedVideo, "u-rewarded"));
    EXPECT_EQ(ads[1].params, GAAdsWorld::Ad(Action::Show, ServiceType::RewardedVideo, "u-rewarded"));
    // Opening sends a plain Show, and closing sends a second Show that carries the duration.
    json timed = GAAdsWorld::Ad(Action::Show, ServiceType::RewardedVideo, "u-rewarded");
    timed["duration"] = 3500;
    EXPECT_EQ(ads[2].params, timed);
    // The reward was raised before the close, yet its event comes last.
    EXPECT_EQ(ads[3].params, GAAdsWorld::Ad(Action::RewardReceived, ServiceType::RewardedVideo, "u-rewarded"));
    EXPECT_EQ(w.ga->currentRewardedVideoPlacement(), "");
    EXPECT_FALSE(library.TimerRunning("u-rewarded"));

    w.Close(AdFormat::Rewarded, "u-rewarded");  // a close without an open is not timed
    w.Frames(2);
    int timedShows = 0;
    // Adds one for an event with a duration, so the total stays 1 if the second close sent no
    // timed event.
    for (const auto& e : w.Sent("ad")) timedShows += e.params.contains("duration");
    EXPECT_EQ(timedShows, 1);
}

// Rewarded interstitials and MRecs have no counterpart in the service and must map to Undefined.
TEST(GAControllerAds, EveryFormatHasItsServiceType) {
    using SDK::Monetization::Ads::AdType;
    const std::pair<AdType, ServiceType> cases[] = {
        {AdType::AppOpen, ServiceType::AppOpen},           {AdType::Banner, ServiceType::Banner},
        {AdType::Interstitial, ServiceType::Interstitial}, {AdType::Rewarded, ServiceType::RewardedVideo},
        {AdType::RewardedInterstitial, ServiceType::Undefined}, {AdType::MRec, ServiceType::Undefined},
    };
    for (const auto& [format, type] : cases) EXPECT_EQ(GAController::ServiceAdType(format), type) << int(format);
}

}  // namespace
