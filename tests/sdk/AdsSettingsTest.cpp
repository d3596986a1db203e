// The "ads" settings section: every field read into the controller, bad values kept at their
// defaults with a warning line each.
#include <gtest/gtest.h>

#include "support/AdsWorld.h"

using SDK::Monetization::Ads::AdsController;
using SDK::Monetization::Ads::AdType;

namespace {

TEST(AdsSettings, TheSectionConfiguresTheController) {
    // The two fields are laid over the world's own settings, which supply the ids and placements
    // checked below. In skipAd a type may be given by name or by number; here 1 reads as Banner.
    testsupport::AdsWorld w(nlohmann::json{{"interstitialDelay", 45}, {"skipAd", {"AppOpen", 1}}});
    const AdsController& ads = w.ads();
    EXPECT_EQ(ads.provider, AdsController::Provider::ApplovinMAX);
    EXPECT_TRUE(ads.initializeOnSetConsent);
    EXPECT_EQ(ads.applovin.ApiKey(), "test-key");
    EXPECT_EQ(ads.applovin.TestDevices, (std::vector<std::string>{"device-1", "device-2"}));
    EXPECT_EQ(ads.applovin.InterstitialId(), "u-interstitial");
    EXPECT_EQ(ads.interstitialDelay, 45);
    EXPECT_EQ(ads.interstitialAfterRewardedDelay, 30);
    EXPECT_EQ(ads.SkipAdTypes(), (std::vector<AdType>{AdType::AppOpen, AdType::Banner}));
    ASSERT_EQ(ads.Placements().size(), 5u);
    EXPECT_EQ(ads.Placements()[1].placement, "DefaultRewarded");
    EXPECT_EQ(ads.Placements()[1].type, AdType::Rewarded);
}

// Each case breaks one field, and the section must still be read without failing.
TEST(AdsSettings, BadValuesKeepTheirDefaultsWithAWarningEach) {
    struct Case {
        nlohmann::json value;
        const char* warning;
    };
    const Case cases[] = {
        {{{"interstitialDelay", "sixty"}}, "Setting /ads/interstitialDelay has the wrong type; using the default"},
        {{{"isTest", 1}}, "Setting /ads/isTest has the wrong type; using the default"},
        {{{"enabledAd", {"Interstitial", "Popup"}}}, "Setting /ads/enabledAd: \"Popup\" is no ad type; left out"},
        {{{"placements", {{{"placement", "Lost"}}}}}, "Setting /ads/placements: {\"placement\":\"Lost\"} is no placement; left out"},
        {{{"applovin", {{"bannerId", 7}}}}, "Setting /ads/applovin/bannerId has the wrong type; using the default"},
        {{{"showWaitTimeout", -1}}, "Setting /ads/showWaitTimeout must lie between 0.001 and 86400; using 120"},
        {{{"provider", "Nobody"}}, "Setting /ads/provider \"Nobody\" names no provider; using None"},
    };
    for (const Case& c : cases) {
        engine::Log::SetConsoleEnabled(false);
        // A bare controller configured directly, so what remains after a bad value is the
        // controller's own default and not a setting of the world.
        AdsController ads;
        // Cleared after construction, so only lines from Configure are counted.
        engine::Log::ClearCapture();
        ads.Configure(c.value);
        EXPECT_EQ(testsupport::AdsWorld::Warnings(c.warning), 1) << c.value.dump();
        // Checked in every case, so a bad value in one field must not disturb these three either.
        // The timeout of -1 ends as 120.
        EXPECT_EQ(ads.interstitialDelay, 0);
        EXPECT_EQ(ads.showWaitTimeout, 120.0f);
        EXPECT_FALSE(ads.isTest);
    }
    // In a list only the bad entry is lost: Interstitial stays although Popup beside it is
    // dropped.
    AdsController ads;
    ads.Configure(nlohmann::json{{"enabledAd", {"Interstitial", "Popup"}}});
    EXPECT_EQ(ads.EnabledAd(), (std::vector<AdType>{AdType::Interstitial}));
}

}  // namespace
