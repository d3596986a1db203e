// Purchase revenue in the running game: buying remove-ads reports it under the purchase keys and as a
// business event, and the next start of the game reports nothing again.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "support/GameSession.h"
#include "support/PurchaseSession.h"

using nlohmann::json;
using testsupport::BuyRemoveAds;
using testsupport::GameSession;
using testsupport::PurchaseReportSettings;
using testsupport::RouterListensToPurchases;

namespace {

std::vector<engine::DeliveredEvent> Sent(GameSession& session, const std::string& service, const std::string& kind) {
    std::vector<engine::DeliveredEvent> sent;
    for (auto& event : session.engine().eventLog().Events()) {
        if (event.service == service && event.kind == kind) sent.push_back(event);
    }
    return sent;
}

bool Logged(const std::string& start) {
    for (const engine::LogEntry& line : engine::Log::Captured()) {
        if (line.text.rfind(start, 0) == 0) return true;
    }
    return false;
}

}  // namespace

TEST(RevenueReport, ABoughtProductIsReportedOnceAndNotAgainAtTheNextStart) {
    GameSession session(PurchaseReportSettings());
    ASSERT_TRUE(RouterListensToPurchases(session));
    ASSERT_TRUE(BuyRemoveAds(session));

    std::vector<std::string> keys;
    for (const auto& event : Sent(session, "analytics", "event")) {
        if (event.params.contains("product")) {  // paid impressions go out under other keys
            keys.push_back(event.name);
            EXPECT_EQ(event.params, (json{{"product", "remove_ads"}, {"value", "0.99"}, {"currency", "EUR"}}));
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"iap_revenue", "app_revenue"}));
    const auto business = Sent(session, "gameplay-analytics", "business");
    ASSERT_EQ(business.size(), 2u);
    EXPECT_EQ(business[0].params["amount"], 99);
    EXPECT_FALSE(business[0].params["receipt"].get<std::string>().empty());
    EXPECT_EQ(business[1].params["amount"], 99);
    EXPECT_TRUE(Logged("ReportIAPRevenue: remove_ads 0.99 EUR"));

    ASSERT_TRUE(session.Restart());
    ASSERT_TRUE(RouterListensToPurchases(session));
    ASSERT_TRUE(session.StepUntil([] { return Logged("IAP restored."); }));
    session.Frames(10);
    EXPECT_TRUE(Sent(session, "gameplay-analytics", "business").empty());
    for (const auto& event : Sent(session, "analytics", "event")) EXPECT_FALSE(event.params.contains("product")) << event.name;
}

namespace {

std::size_t PurchaseRevenueStored(GameSession& session) {
    std::size_t n = 0;
    for (const auto& event : session.engine().eventLog().StoredEvents()) {
        n += event.service == "analytics" && event.kind == "event" && event.params.contains("product");
    }
    return n;
}

// As a game killed after taking delivery, before the store heard of it, leaves its receipt.
void Unacknowledge(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE store_receipts SET acknowledged = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

// Both of the game's records of a purchase damaged before it is bought and again before the store hands
// it over a second time: each damaged record read is replaced with a line by what it still names, the
// other record still tells, and the revenue stays reported once.
TEST(RevenueReport, ADamagedPurchaseRecordIsReplacedAndTheRevenueReportedOnce) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const char* key : {"AnalyticsReportedPurchases", "IAPDeliveredPurchases"}) {
        for (const std::string& stored : {std::string("LS.1"), std::string(R"({"LS.1": true})"), deep}) {
            const std::string what = std::string(key) + " = " + stored.substr(0, 20);
            const std::string line = std::string("Stored ") + key + " is not a list of transactions; replaced";
            GameSession session(PurchaseReportSettings());
            ASSERT_TRUE(RouterListensToPurchases(session));
            session.prefs().SetString(key, stored);
            ASSERT_TRUE(BuyRemoveAds(session));
            EXPECT_EQ(PurchaseRevenueStored(session), 2u) << what;
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, line)) << what;
            EXPECT_EQ(session.prefs().GetString(key), R"(["LS.1"])") << what;

            Unacknowledge(session.prefs().File());
            session.prefs().SetString(key, stored);
            ASSERT_TRUE(session.Restart()) << what;
            ASSERT_TRUE(RouterListensToPurchases(session)) << what;
            ASSERT_TRUE(session.StepUntil([] { return Logged("IAP restored."); })) << what;
            session.Frames(10);
            EXPECT_EQ(PurchaseRevenueStored(session), 2u) << what;
            EXPECT_TRUE(session.game().RemoveAds()) << what;
        }
    }
}
