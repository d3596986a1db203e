// Buying remove-ads in the running game through the store's confirmation overlay, tapped by a scenario,
// and what the next starts of the game make of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Text.h"
#include "platform/services/LocalStore.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"
#include "support/GameSession.h"

using SDK::Monetization::IAP::IAPController;
using SDK::Monetization::IAP::Product;
using testsupport::GameSession;

namespace {

// The purchase controller and the analytics router on objects of the running scene, started the way the
// start-up scene starts them; their events written down as lines.
struct Purchases {
    explicit Purchases(GameSession& session) : session(session) {
        engine::Scene& scene = session.engine().scene();
        scene.CreateObject("Analytics")->AddComponent<SDK::Analytics::AnalyticsController>()->Initialize();
        iap = scene.CreateObject("IAP")->AddComponent<IAPController>();
        connections.push_back(iap->OnInitialize.Connect(
            [this](bool success) { events.push_back(std::string("initialize ") + engine::BoolText(success)); }));
        connections.push_back(iap->OnPurchase.Connect([this](const Product& product, bool success) {
            events.push_back("purchase " + product.id + " " + engine::BoolText(success));
        }));
        iap->Initialize();
    }
    bool Initialized() { return session.StepUntil([&] { return iap->IsInitialized(); }); }

    // Plays a scenario document through the game's scenario runner.
    bool Play(const std::string& scenario) { return session.runner().Load(scenario) && session.runner().Run(); }

    GameSession& session;
    IAPController* iap = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Connection> connections;
};

bool Logged(const std::string& text) {
    for (const engine::LogEntry& line : engine::Log::Captured()) {
        if (line.text == text) return true;
    }
    return false;
}

int StoreEvents(GameSession& session, const std::string& kind) {
    int count = 0;
    for (const auto& event : session.engine().eventLog().Events()) count += event.service == "store" && event.kind == kind;
    return count;
}

}  // namespace

TEST(PurchaseFlow, BuyingThroughTheOverlayOwnsRemoveAdsForGood) {
    GameSession session;
    {
        Purchases purchases(session);
        ASSERT_TRUE(purchases.Initialized());
        EXPECT_EQ(purchases.iap->GetProduct("remove_ads")->GetPrice(), "0.99 EUR");
        purchases.iap->Purchase("remove_ads");
        EXPECT_TRUE(Logged("IAP Purchasing remove_ads ..."));
        EXPECT_TRUE(Logged("IAP Price: 0.99 amount: 99"));
        engine::GameObject* price = session.engine().scene().Find("StoreProductPrice");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->GetComponent<engine::Text>()->text, "0.99 EUR");

        ASSERT_TRUE(purchases.Play(R"({"actions": [{"frames": 5}, {"tap": "StoreBuyButton"}, {"wait": 0.5}]})"));
        EXPECT_EQ(purchases.events, (std::vector<std::string>{"initialize True", "purchase remove_ads True"}));
        EXPECT_TRUE(purchases.iap->IsPurchased("remove_ads"));
        EXPECT_EQ(session.engine().scene().Find("StoreOverlay"), nullptr);
        EXPECT_EQ(StoreEvents(session, "purchase"), 1);
        EXPECT_EQ(StoreEvents(session, "acknowledge"), 1);
    }

    ASSERT_TRUE(session.Restart());
    Purchases next(session);
    ASSERT_TRUE(next.Initialized());
    next.iap->Restore();
    session.Seconds(1.0f);
    EXPECT_TRUE(next.iap->IsPurchased("remove_ads"));
    EXPECT_EQ(next.events, std::vector<std::string>{"initialize True"}) << "delivered once, in the run that bought it";
    EXPECT_EQ(StoreEvents(session, "purchase"), 0);
    EXPECT_TRUE(Logged("IAP restored."));
}

TEST(PurchaseFlow, CancelOnTheOverlayLeavesRemoveAdsUnowned) {
    GameSession session(nlohmann::json{{"store", {{"purchaseFailureForm", "reason"}}}});
    Purchases purchases(session);
    ASSERT_TRUE(purchases.Initialized());
    purchases.iap->Purchase("remove_ads");
    ASSERT_TRUE(purchases.Play(R"({"actions": [{"tap": "StoreCancelButton"}, {"wait": 0.5}]})"));
    EXPECT_EQ(purchases.events.back(), "purchase remove_ads False");
    EXPECT_TRUE(Logged(
        "IAP Failed to purchase NonConsumable remove_ads! storeSpecificIdt: com.penstroke.remove_ads reason: UserCancelled"));
    EXPECT_FALSE(purchases.iap->IsPurchased("remove_ads"));
}

TEST(PurchaseFlow, RefundTurnsOwnershipOffAtTheNextStart) {
    GameSession session(nlohmann::json{{"store", {{"purchaseAnswer", "confirm"}}}});
    {
        Purchases purchases(session);
        ASSERT_TRUE(purchases.Initialized());
        purchases.iap->Purchase("remove_ads");
        ASSERT_TRUE(session.StepUntil([&] { return purchases.iap->IsPurchased("remove_ads"); }));
        dynamic_cast<engine::LocalStore&>(engine::Service<engine::StorePurchasing>()).Refund("remove_ads");
        EXPECT_EQ(StoreEvents(session, "refund"), 1);
    }
    ASSERT_TRUE(session.Restart());
    Purchases next(session);
    ASSERT_TRUE(next.Initialized());
    EXPECT_FALSE(next.iap->IsPurchased("remove_ads"));
}
