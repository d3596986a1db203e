/*
 * Drives the analytics router inside a running engine and checks what the engine's event log holds
 * after ad impressions and purchases are reported. The fixture keeps a data folder, a loopback
 * server for currency feeds and one engine at a time. A test that converts serves the feeds first,
 * starts the game, waits until both feeds are logged, and then reports and reads back events, log
 * lines and custom keys. Starting the game clears the captured log, so line counts cover the
 * current run only. The last test leaves the fixture and raises a paid callback through the
 * advertising controller instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/analytics/CustomKeys.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/currencies/CurrencyConvert.h"
#include "sdk/purchases/Product.h"
#include "support/AdsWorld.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

using nlohmann::json;
using SDK::Analytics::AnalyticsController;
using SDK::Monetization::Ads::Placement;
using SDK::Monetization::Ads::Revenue;
using SDK::Monetization::IAP::Product;

namespace {

// Both rates come from one number, so they agree: a rate of 1.08 gives an inverse of about 0.9259.
// The rate must not be zero.
json FeedEntry(const std::string& code, double rate) {
    return {{"code", code}, {"alphaCode", code}, {"numericCode", "000"}, {"name", code},
            {"rate", rate}, {"date", "today"},  {"inverseRate", 1.0 / rate}};
}

// A router that is up, with the default revenue keys, on a data folder that outlives restarts.
class RevenueTest : public ::testing::Test {
protected:
    // Takes the engine down before any member is destroyed, so the folder, the feed server and the
    // placement all still exist while it shuts down.
    ~RevenueTest() override { game.reset(); }

    // `analytics` goes over the router's settings; the currency feeds come from the loopback server.
    void StartGame(json analytics = json::object()) {
        // The scene of the old engine owns the router, so the pointer must go before the engine
        // does or it would dangle.
        router = nullptr;
        // Reset on its own line because assigning the new engine below would build it while the
        // old one still ran on the same folder.
        game.reset();
        engine::Log::ClearCapture();
        json settings = {{"analyticsService", {{"latencySeconds", 0}}},
                         {"gameplayAnalytics", {{"initLatencySeconds", 0}}},
                         {"social", {{"initLatencySeconds", 0}}},
                         {"SDKTools", {{"currencyFeedsUrl", feeds.Url("/currency/[isoCurrencyCode].json")}}},
                         {"analytics", {{"startupTimeoutSeconds", 0.5}}}};
        // Merged, not assigned, so the short start-up timeout stays unless a test replaces it.
        engine::MergeSettings(settings["analytics"], analytics);
        game = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path(), settings});
        router = game->scene().CreateObject("Analytics")->AddComponent<AnalyticsController>();
        router->AddDefaultRevenueKeys();
        router->Initialize();
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(StepUntil([&] { return router->IsInitialized(); }));
    }
    // The condition is checked before each frame, so one that already holds costs no frame. The
    // bound of 100000 frames at 1/60 s is about 1667 s of game time, after which the last answer
    // is returned as false.
    bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 100000 && !done(); ++frame) game->Frame(1 / 60.f);
        return done();
    }
    // Reads the log of the current engine, in delivery order. After a restart it starts empty, so
    // earlier runs do not count.
    std::vector<engine::DeliveredEvent> Sent(const char* service = "analytics", const char* kind = "event") const {
        std::vector<engine::DeliveredEvent> sent;
        for (auto& e : game->eventLog().Events()) {
            if (e.service == service && e.kind == kind) sent.push_back(e);
        }
        return sent;
    }
    std::vector<std::string> SentKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : Sent()) keys.push_back(e.name);
        return keys;
    }
    // Matches level and whole text, not a part of it, so a changed word or number in a message
    // gives 0.
    static int Lines(engine::LogLevel level, const std::string& text) {
        const auto& lines = engine::Log::Captured();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& e) { return e.level == level && e.text == text; }));
    }
    // A key that was never set reads as "(none)", which gives a readable mismatch where at() would
    // throw.
    static std::string Key(const std::string& name) {
        const auto keys = engine::Service<engine::CustomKeys>().All();
        return keys.contains(name) ? keys.at(name) : std::string("(none)");
    }
    // A product whose store price is 0.99 in `currency`, bought in the given transaction.
    static Product Bought(const std::string& currency = "EUR", const std::string& transaction = "t-1") {
        auto store = std::make_shared<engine::StoreProduct>();
        store->definition = {"remove_ads", "remove_ads", engine::ProductType::NonConsumable};
        // The price is handed over as text, while the localized string beside it is only for
        // display; the reports are expected to carry 0.99, not "0,99 €".
        store->metadata = engine::ProductMetadata{{"0.99"}, "0,99 €", "No ads", "", currency};
        store->receipt = json{{"Store", "LocalStore"}, {"TransactionID", transaction}, {"Payload", "p"}}.dump();
        // The transaction is what tells one purchase from another in the once-only test, so tests
        // that need a fresh report pass a new one.
        store->transactionID = transaction;
        return {"remove_ads", engine::ProductType::NonConsumable, store};
    }
    // Feeds for EUR with usd at 1.08 (or without usd) and for USD with eur at 0.925, until both are in.
    void ServeFeeds(bool withUsd) {
        // The gbp entry is there in both cases, so without usd the EUR feed still arrives and only
        // the one rate is absent. That keeps a missing rate apart from a missing feed.
        json eur = {{"gbp", FeedEntry("GBP", 0.85)}};
        if (withUsd) eur["usd"] = FeedEntry("USD", 1.08);
        feeds.SetRoute("/currency/eur.json", {.body = eur.dump()});
        feeds.SetRoute("/currency/usd.json", {.body = json{{"eur", FeedEntry("EUR", 0.925)}}.dump()});
    }
    // Expects exactly one line per feed, which works because StartGame has cleared the capture;
    // call it after StartGame, once the routes are set.
    bool FeedsIn() {
        return StepUntil([] {
            return Lines(engine::LogLevel::Info, "CurrencyConverter: Update feeds: EUR") == 1 &&
                   Lines(engine::LogLevel::Info, "CurrencyConverter: Update feeds: USD") == 1;
        });
    }

    // Shared by each engine a test starts, which is how a second StartGame finds what the first
    // one stored.
    testsupport::TempFolder folder;
    testsupport::LoopbackHttpServer feeds;
    std::unique_ptr<engine::Engine> game;
    // Owned by the scene of the current engine and valid only until the next StartGame.
    AnalyticsController* router = nullptr;
    const Placement interstitial{"DefaultInterstitial", SDK::Monetization::Ads::AdType::Interstitial};
    const Revenue impression{"applovin_max", "unit-int", "unit-int", "DE", "LocalNetwork", 0.0015, "USD"};
};

// Compared with its order, so it also fixes the order in which the keys go out. The six keys with
// a number after "ad" are the ones suppression drops, and ad_revenue_USD is the one that
// conversion leaves alone.
const std::vector<std::string> kAllAdKeys = {"ads_revenue", "app_revenue",  "ad_impression", "ad_revenue_USD",
                                             "ad1_revenue", "ad3_revenue",  "ad5_revenue",   "ad7_revenue",
                                             "ad14_revenue", "ad30_revenue"};

// No feed is served here: without conversion the value and currency leave just as the impression
// carries them. The ten events share one log line.
TEST_F(RevenueTest, AnImpressionGoesOutUnderEveryAdKeyInItsOwnCurrency) {
    StartGame();
    router->AutoReportAdRevenue(&interstitial, impression);
    EXPECT_EQ(SentKeys(), kAllAdKeys);
    for (const auto& e : Sent()) {
        EXPECT_EQ(e.params, (json{{"source", "LocalNetwork"}, {"ad_format", "unit-int"}, {"value", 0.0015},
                                  {"currency", "USD"}}))
            << e.name;
    }
    EXPECT_EQ(Lines(engine::LogLevel::Info, "ReportAdRevenue: DefaultInterstitial 0.0015 USD"), 1);
}

// Six of the ten keys fall away and four remain; the warning comes once for the impression, not
// once for each dropped key.
TEST_F(RevenueTest, SuppressionLeavesFourKeysWithOneWarningPerImpression) {
    StartGame({{"supressConversionWindowEvents", true}});
    router->AutoReportAdRevenue(&interstitial, impression);
    EXPECT_EQ(SentKeys(), (std::vector<std::string>{"ads_revenue", "app_revenue", "ad_impression", "ad_revenue_USD"}));
    EXPECT_EQ(Lines(engine::LogLevel::Warning, "Addtional ad conversion window events supressed!"), 1);
}

TEST_F(RevenueTest, AFailedImpressionSetsTheErrorKeyAndAnAbsentPlacementPrintsAsNull) {
    StartGame();
    // A copy, because the shared impression is const and the later call needs it with its valid
    // code.
    Revenue lowerCase = impression;
    lowerCase.currencyCode = "usd";  // not a member: never taken for the first one
    router->AutoReportAdRevenue(&interstitial, lowerCase);
    EXPECT_TRUE(SentKeys().empty());
    EXPECT_EQ(Key("ReportAdRevenueError"), "DefaultInterstitial 'usd' is not a known currency code");
    EXPECT_EQ(Lines(engine::LogLevel::Error, "ReportAdRevenueError: DefaultInterstitial 'usd' is not a known currency code"),
              1);

    router->AutoReportAdRevenue(nullptr, impression);
    // The failed call before sent nothing, so all ten events belong to this one. A null placement
    // changes only the printed name and does not stop the report.
    EXPECT_EQ(SentKeys().size(), kAllAdKeys.size());
    EXPECT_EQ(Lines(engine::LogLevel::Info, "ReportAdRevenue: null 0.0015 USD"), 1);
}

TEST_F(RevenueTest, WithTheConverterTheEuroKeysGetTheConvertedValueAndTheDollarKeyTheOriginal) {
    ServeFeeds(true);
    StartGame({{"autoReportRevenueConverter", true}});
    ASSERT_TRUE(FeedsIn());
    Revenue tenDollars = impression;
    tenDollars.value = 10.0;
    router->AutoReportAdRevenue(&interstitial, tenDollars);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), kAllAdKeys.size());
    for (const auto& e : sent) {
        const bool dollars = e.name == "ad_revenue_USD";
        // The expected value shows which feed was used: 10 / 1.08 = 9.2593 to four places from the
        // EUR feed, while the USD feed's 0.925 would give 9.25.
        EXPECT_EQ(e.params["value"], dollars ? 10.0 : 9.2593) << e.name;
        EXPECT_EQ(e.params["currency"], dollars ? "USD" : "EUR") << e.name;
    }
}

// The router makes the converters on every start, so game code can convert even when the automatic
// reports do not.
TEST_F(RevenueTest, WithConversionOffTheFacadeStillConvertsOnceItsFeedIsThere) {
    ServeFeeds(true);
    StartGame({{"autoReportRevenueConverter", false}});
    // Stays empty if the callback never runs, which a plain pair could not tell from a failed
    // conversion.
    std::optional<std::pair<bool, double>> converted;
    const auto convertTenDollars = [&] {
        SDK::Monetization::Currencies::CurrencyConvert::Convert(SDK::Currency::USD, SDK::Currency::EUR, 10.0,
                                                                [&](bool ok, double value) { converted = {ok, value}; });
    };
    ASSERT_TRUE(FeedsIn());
    convertTenDollars();
    // No frame is stepped after the call, so the callback must have run before Convert returned.
    EXPECT_EQ(converted, std::make_pair(true, 9.2593));
    // The automatic reports still leave unconverted.
    router->AutoReportAdRevenue(&interstitial, impression);
    for (const auto& e : Sent()) EXPECT_EQ(e.params["currency"], "USD") << e.name;
}

// The nine keys that need euros are dropped and not sent in dollars; only the dollar key goes out.
// The log line is still written, with the original amount.
TEST_F(RevenueTest, WithoutARateOnlyTheUnconvertedKeyGoesOut) {
    ServeFeeds(false);
    StartGame({{"autoReportRevenueConverter", true}});
    ASSERT_TRUE(FeedsIn());
    router->AutoReportAdRevenue(&interstitial, impression);
    EXPECT_EQ(SentKeys(), (std::vector<std::string>{"ad_revenue_USD"}));
    EXPECT_EQ(Lines(engine::LogLevel::Info, "ReportAdRevenue: DefaultInterstitial 0.0015 USD"), 1);
}

TEST_F(RevenueTest, APurchaseGoesOutUnderEveryPurchaseKeyAndAsABusinessEvent) {
    struct Case {
        bool converter;
        json value;
    };
    // Unconverted the price is a decimal, which the analytics service takes as text; converted a number.
    const Case cases[] = {{false, "0.99"}, {true, 0.99}};
    for (const Case& c : cases) {
        ServeFeeds(true);
        StartGame({{"autoReportRevenueConverter", c.converter}});
        if (c.converter) {
            ASSERT_TRUE(FeedsIn());
        }
        // The rounds share one data folder, and a transaction already reported stays reported
        // after a restart. With the same transaction in both, the converted round would send
        // nothing.
        const Product product = Bought("EUR", c.converter ? "t-converted" : "t-plain");
        router->AutoReportIAPRevenue(&product, true);
        EXPECT_EQ(SentKeys(), (std::vector<std::string>{"iap_revenue", "app_revenue"}));
        for (const auto& e : Sent()) {
            // The currency is EUR in both rounds since the price already is in euros; only the
            // JSON type of the value differs.
            EXPECT_EQ(e.params, (json{{"product", "remove_ads"}, {"value", c.value}, {"currency", "EUR"}})) << e.name;
        }
        const auto business = Sent("gameplay-analytics", "business");
        ASSERT_EQ(business.size(), 2u);  // the store-verified form and the plain one
        // The amount is in hundredths: 0.99 EUR becomes 99.
        EXPECT_EQ(business[1].params, (json{{"currency", "EUR"},
                                             {"amount", 99},
                                             {"itemType", "NonConsumable"},
                                             {"itemId", "remove_ads"},
                                             {"cartType", "shop"}}));
        EXPECT_EQ(Lines(engine::LogLevel::Info, "ReportIAPRevenue: remove_ads 0.99 EUR"), 1);
    }
}

TEST_F(RevenueTest, AFailedPurchaseReportsNothing) {
    StartGame();
    const Product product = Bought();
    router->AutoReportIAPRevenue(&product, false);
    EXPECT_TRUE(SentKeys().empty());
    EXPECT_TRUE(Sent("gameplay-analytics", "business").empty());
}

TEST_F(RevenueTest, APurchaseIsReportedOnceAcrossRestarts) {
    StartGame();
    const Product product = Bought("EUR", "t-once");
    router->AutoReportIAPRevenue(&product, true);
    router->AutoReportIAPRevenue(&product, true);  // delivered again, as by a restore
    // Still two after two calls, one for each purchase key, so the repeated call added nothing.
    EXPECT_EQ(SentKeys().size(), 2u);
    EXPECT_EQ(Sent("gameplay-analytics", "business").size(), 2u);

    // The new engine has an empty event log but the same folder, so the silence that follows comes
    // from the stored transaction.
    StartGame();
    router->AutoReportIAPRevenue(&product, true);
    EXPECT_TRUE(SentKeys().empty());
    EXPECT_TRUE(Sent("gameplay-analytics", "business").empty());
    // Same product, new transaction: it is reported, so the transaction decides and not the
    // product.
    const Product another = Bought("EUR", "t-next");
    router->AutoReportIAPRevenue(&another, true);
    EXPECT_EQ(SentKeys().size(), 2u);
}

TEST_F(RevenueTest, AFailedPurchaseReportSetsTheErrorKey) {
    StartGame();
    router->AutoReportIAPRevenue(nullptr, true);
    EXPECT_EQ(Key("ReportIAPRevenueError"), "product:null no product");
    EXPECT_EQ(Lines(engine::LogLevel::Error, "ReportIAPRevenueError: no product"), 1);

    // The unknown currency stops the report before anything leaves, so neither the analytics
    // events nor the business events appear.
    const Product rupees = Bought("rupees", "t-rupees");
    router->AutoReportIAPRevenue(&rupees, true);
    EXPECT_EQ(Key("ReportIAPRevenueError"), "product:remove_ads 'rupees' is not a known currency code");
    EXPECT_TRUE(SentKeys().empty());
    EXPECT_TRUE(Sent("gameplay-analytics", "business").empty());
}

}  // namespace

namespace {

// Paid impressions of the running advertising controller reach the router.
TEST(AdRevenueHook, APaidImpressionIsReportedUnderTheAdKeysLessTheLinkedImpressionKey) {
    struct Case {
        const char* provider;
        bool admobFirebaseLinked;
        bool impressionKeySent;
    };
    // Only AdMob together with the link drops ad_impression; the first two rows show that neither
    // the link alone nor AdMob alone does.
    const Case cases[] = {{"ApplovinMAX", true, true}, {"AdMob", false, true}, {"AdMob", true, false}};
    for (const Case& c : cases) {
        testsupport::AdsWorld w(json{{"provider", c.provider}});
        // This router comes up with the world, so its keys and link flag are set here, before
        // Start brings up the advertising controller.
        AnalyticsController* router = AnalyticsController::Instance();
        router->AddDefaultRevenueKeys();
        router->admobFirebaseLinked = c.admobFirebaseLinked;
        w.Start();
        w.Frames(2);
        w.Load(engine::AdFormat::Interstitial, "u-interstitial");
        w.ads().Show("DefaultInterstitial");
        w.sdk().Raise(w.Of(engine::AdFormat::Interstitial).revenuePaid, "u-interstitial",
                      testsupport::FakeAdMediation::Info("u-interstitial", 0.002));
        std::vector<std::string> keys;
        for (const auto& e : w.engine().eventLog().Events()) {
            // Leaves out the interstitial's own events, which land in the same log but are not
            // revenue reports.
            if (e.service == "analytics" && e.kind == "event" && !e.name.starts_with("ad_interstitial_")) {
                keys.push_back(e.name);
                EXPECT_EQ(e.params["currency"], "USD") << e.name;
                EXPECT_EQ(e.params["source"], "TestNetwork") << e.name;
            }
        }
        // Ten ad keys, or nine when ad_impression is left out.
        EXPECT_EQ(keys.size(), c.impressionKeySent ? 10u : 9u) << c.provider;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "ad_impression"), c.impressionKeySent ? 1 : 0) << c.provider;
        EXPECT_EQ(testsupport::AdsWorld::Info("ReportAdRevenue: DefaultInterstitial 0.002 USD"), 1) << c.provider;
    }
}

}  // namespace
