/*
 * Checks how revenue keys, each a name with a currency, get from the settings into the analytics
 * router. Single entries are parsed first, then lists, where a bad entry costs only itself. The
 * fixture then starts an engine with a chosen analytics section and reads the lists off the
 * router, both as configured and after the default keys are added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/RevenueEvent.h"
#include "support/TempFolder.h"

using nlohmann::json;
using SDK::Currency;
using SDK::Analytics::AnalyticsController;
using SDK::Analytics::RevenueEvent;

namespace {

TEST(RevenueEvent, ReadsAKeyWithItsCurrencyByNameOrNumber) {
    struct Case {
        json value;
        std::optional<RevenueEvent> expected;
    };
    // A currency may be given as its exact name or as a whole number within the enum, where 0 is
    // AED and 138 is USD. Unknown numbers such as 169 and -1, a fraction, an empty or non-text
    // key, a missing key and an array in place of an object all give no event.
    const Case cases[] = {
        {{{"Key", "ads_revenue"}, {"Currency", "EUR"}}, RevenueEvent("ads_revenue", Currency::EUR)},
        {{{"Key", "ad_revenue_USD"}, {"Currency", 138}}, RevenueEvent("ad_revenue_USD", Currency::USD)},
        {{{"Key", "x"}, {"Currency", 0}}, RevenueEvent("x", Currency::AED)},
        {{{"Key", "x"}, {"Currency", "eur"}}, std::nullopt},  // names are exact
        {{{"Key", "x"}, {"Currency", 169}}, std::nullopt},
        {{{"Key", "x"}, {"Currency", -1}}, std::nullopt},
        {{{"Key", "x"}, {"Currency", 48.5}}, std::nullopt},
        {{{"Key", ""}, {"Currency", "EUR"}}, std::nullopt},
        {{{"Key", 3}, {"Currency", "EUR"}}, std::nullopt},
        {{{"Currency", "EUR"}}, std::nullopt},
        {json::array({"ads_revenue", "EUR"}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RevenueEvent::FromJson(c.value), c.expected) << c.value;
}

TEST(RevenueEvent, ALaterBadEntryIsLeftOutWithAWarningAndTheRestServes) {
    engine::Log::ClearCapture();
    const auto events = SDK::Analytics::RevenueEventsFromJson(
        json::array({{{"Key", "a"}, {"Currency", "EUR"}}, {{"Key", "b"}}, {{"Key", "c"}, {"Currency", "USD"}}}),
        "adRevenueKeys");
    EXPECT_EQ(events, (std::vector<RevenueEvent>{{"a", Currency::EUR}, {"c", Currency::USD}}));
    // The warning quotes the rejected entry itself, so that it can be found in the settings.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, R"(Setting /analytics/adRevenueKeys: {"Key":"b"})"));
    // The argument is a single object, not a list holding one, so nothing is read from it and the
    // warning names the whole setting.
    EXPECT_TRUE(SDK::Analytics::RevenueEventsFromJson({{"Key", "a"}}, "iapRevenueKeys").empty());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Setting /analytics/iapRevenueKeys is not a list"));
}

class RevenueSettingsTest : public ::testing::Test {
protected:
    // Starts a fresh engine whose settings hold just the given analytics section. The router lives
    // in that engine's scene, so a pointer from an earlier call must not be used after the next
    // one.
    AnalyticsController* RouterWith(json analytics) {
        // The old engine is destroyed before the new one is constructed, so two never run at once
        // on the same folder.
        game.reset();
        game = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path(), {{"analytics", analytics}}});
        return game->scene().CreateObject("Analytics")->AddComponent<AnalyticsController>();
    }
    // Declared before the engine, and therefore destroyed after it, so the folder outlasts the
    // engine that uses it.
    testsupport::TempFolder folder;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(RevenueSettingsTest, TheRouterTakesItsRevenueSettingsFromTheAnalyticsSection) {
    const AnalyticsController* bare = RouterWith(json::object());
    EXPECT_FALSE(bare->supressConversionWindowEvents);
    EXPECT_FALSE(bare->admobFirebaseLinked);
    EXPECT_FALSE(bare->autoReportRevenueConverter);
    EXPECT_TRUE(bare->adRevenueKeys.empty());
    EXPECT_TRUE(bare->iapRevenueKeys.empty());

    const AnalyticsController* set = RouterWith({{"supressConversionWindowEvents", true},
                                                 {"admobFirebaseLinked", true},
                                                 {"autoReportRevenueConverter", true},
                                                 {"adRevenueKeys", {{{"Key", "ads_revenue"}, {"Currency", "EUR"}}}},
                                                 {"iapRevenueKeys", {{{"Key", "iap_revenue"}, {"Currency", 138}}}}});
    EXPECT_TRUE(set->supressConversionWindowEvents);
    EXPECT_TRUE(set->admobFirebaseLinked);
    EXPECT_TRUE(set->autoReportRevenueConverter);
    EXPECT_EQ(set->adRevenueKeys, (std::vector<RevenueEvent>{{"ads_revenue", Currency::EUR}}));
    EXPECT_EQ(set->iapRevenueKeys, (std::vector<RevenueEvent>{{"iap_revenue", Currency::USD}}));
}

TEST_F(RevenueSettingsTest, TheDefaultKeysAndTheirCurrencies) {
    AnalyticsController* router = RouterWith(json::object());
    router->AddDefaultRevenueKeys();
    std::vector<std::string> adKeys;
    for (const RevenueEvent& k : router->adRevenueKeys) adKeys.push_back(k.Key);
    EXPECT_EQ(adKeys, (std::vector<std::string>{"ads_revenue", "app_revenue", "ad_impression", "ad_revenue_USD",
                                                "ad1_revenue", "ad3_revenue", "ad5_revenue", "ad7_revenue",
                                                "ad14_revenue", "ad30_revenue"}));
    // Index 3 is ad_revenue_USD, the entry that brings USD into the currency list below.
    EXPECT_EQ(router->adRevenueKeys[3].Currency, Currency::USD);
    EXPECT_EQ(router->iapRevenueKeys,
              (std::vector<RevenueEvent>{{"iap_revenue", Currency::EUR}, {"app_revenue", Currency::EUR}}));
    // The distinct ad currencies in order of first appearance, then the distinct purchase ones.
    EXPECT_EQ(router->RevenueCurrencies(), (std::vector<Currency>{Currency::EUR, Currency::USD, Currency::EUR}));
}

TEST_F(RevenueSettingsTest, TheShippedSettingsCarryTheDefaultKeys) {
    const auto text = engine::ReadTextFile(std::filesystem::path(PENSTROKE_RESOURCES) / "Settings.json");
    // The text is dereferenced below, so a missing file has to end the test here.
    ASSERT_TRUE(text);
    const json shipped = json::parse(*text);
    AnalyticsController* router = RouterWith(shipped["analytics"]);
    // These are copies, because AddDefaultRevenueKeys works on the router's own lists. Equality
    // afterwards means that it found nothing to add or change, so a default key missing from the
    // shipped file would show up as a difference.
    const std::vector<RevenueEvent> ad = router->adRevenueKeys;
    const std::vector<RevenueEvent> iap = router->iapRevenueKeys;
    router->AddDefaultRevenueKeys();
    EXPECT_EQ(ad, router->adRevenueKeys);
    EXPECT_EQ(iap, router->iapRevenueKeys);
}

}  // namespace
