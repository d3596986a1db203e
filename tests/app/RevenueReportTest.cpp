// Purchase revenue in the running game: buying remove-ads reports it under the purchase keys and as a
// business event, and the next start of the game reports nothing again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
