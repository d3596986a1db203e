// The same random seed, clock start and input give the same run: two runs of one scenario, a purchase
// with its dated receipt among its steps, write dumps that are equal byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/GameRun.h"

namespace {

TEST(Replay, TheSameSeedAndClockStartGiveByteIdenticalDumps) {
    testsupport::TempFolder first;
    testsupport::TempFolder second;
    const auto settings = first / "seed.json";
    // No interstitial between the scripted levels and no app-open ad on coming back: the scenario taps
    // on at fixed times. Feed downloads would answer in real time, which no replay can repeat: no revenue
    // keys, so no currency converters.
    std::ofstream(settings) << R"({"random": {"seed": 20240611}, "clock": {"start": 1780000000},
                                  "adNetwork": {"formats": {"Interstitial": {"fill": 0}, "AppOpen": {"fill": 0}}},
                                  "analytics": {"autoReportRevenueConverter": false, "adRevenueKeys": [],
                                                "iapRevenueKeys": []}})";
    const std::string scenario = R"({"actions": [
        {"tap": "PlayButton"}, {"frames": 10}, {"solve": true}, {"wait": 3.0},
        {"tap": "NextButton"}, {"frames": 30}, {"focus": false}, {"focus": true}, {"clock": 86400},
        {"solve": true}, {"wait": 3.0}, {"tap": "NextButton"}, {"frames": 30},
        {"solve": true}, {"wait": 3.0}, {"tap": "NextButton"}, {"frames": 30},
        {"tap": "NoAdsButton"}, {"frames": 30}, {"tap": "StoreBuyButton"}, {"wait": 3.0}
    ]})";
    const std::string flags = "--headless --autoplay 3 --settings " + settings.string();

    const auto a = testsupport::RunGame(first, scenario, flags);
    const auto b = testsupport::RunGame(second, scenario, flags);

    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    ASSERT_FALSE(a.dumpText.empty());
    EXPECT_TRUE(testsupport::DumpLogHas(a.dump, "info", "autoplay: 3 levels solved"));
    EXPECT_EQ(a.dump["prefs"]["removeAds"], 1);
    EXPECT_EQ(a.dumpText, b.dumpText);
}

}  // namespace
