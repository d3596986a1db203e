// Purchase revenue in the running game: buying remove-ads reports it under the purchase keys and as a
// business event, and the next start of the game reports nothing again.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"
#include "support/GameSession.h"

using nlohmann::json;
using testsupport::GameSession;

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

// Past the router's last start-up step, where it starts listening to purchases: the store is up, and
// the router has had longer than its start-up bound to find the advertising controller.
bool RouterListensToPurchases(GameSession& session) {
    const bool up = session.StepUntil([] {
        const auto* iap = SDK::Monetization::IAP::IAPController::Instance();
        const auto* router = SDK::Analytics::AnalyticsController::Instance();
        return iap && iap->IsInitialized() && router && router->IsInitialized();
    });
    session.Seconds(1.5f);
    return up;
}

}  // namespace

TEST(RevenueReport, ABoughtProductIsReportedOnceAndNotAgainAtTheNextStart) {
    // No conversion, so the price goes out as the store gave it; the router does not wait long for advertising.
    GameSession session(json{{"store", {{"purchaseAnswer", "confirm"}}},
                             {"analytics", {{"autoReportRevenueConverter", false}, {"startupTimeoutSeconds", 1}}}});
    ASSERT_TRUE(RouterListensToPurchases(session));
    ASSERT_TRUE(session.runner().Load(R"({"actions": [{"tap": "NoAdsButton"}, {"wait": 0.5}]})") && session.runner().Run());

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
            GameSession session(json{{"store", {{"purchaseAnswer", "confirm"}}},
                                     {"analytics", {{"autoReportRevenueConverter", false}, {"startupTimeoutSeconds", 1}}}});
            ASSERT_TRUE(RouterListensToPurchases(session));
            session.prefs().SetString(key, stored);
            ASSERT_TRUE(session.runner().Load(R"({"actions": [{"tap": "NoAdsButton"}, {"wait": 0.5}]})") &&
                        session.runner().Run());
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
