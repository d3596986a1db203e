// Buying remove-ads in the running game: the game's button, the store's confirmation overlay tapped by a
// scenario, and what the next starts of the game make of it; in this process and through the executable.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Text.h"
#include "platform/services/store/LocalStore.h"
#include "sdk/purchases/IAPController.h"
#include "support/GameRun.h"
#include "support/GameSession.h"

using SDK::Monetization::IAP::IAPController;
using SDK::Monetization::IAP::Product;
using testsupport::DumpLogHas;
using testsupport::GameSession;

namespace {

// The game's purchase controller once it is up, and its purchase events written down as lines.
struct Purchases {
    // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow. If the controller never comes up, iap stays null, and each test asserts on it before
    // going further.
    explicit Purchases(GameSession& session) : session(session) {
        EXPECT_TRUE(session.StepUntil([] { return IAPController::Instance() && IAPController::Instance()->IsInitialized(); }));
        iap = IAPController::Instance();
        if (iap) {
            // The handler keeps a pointer to this object, so the object must stay where it is
            // while connected: do not copy or move it.
            connection = iap->OnPurchase.Connect([this](const Product& product, bool success) {
                events.push_back("purchase " + product.id + " " + engine::BoolText(success));
            });
        }
    }
    // Plays a scenario document through the game's scenario runner.
    bool Play(const std::string& scenario) { return session.runner().Load(scenario) && session.runner().Run(); }

    GameSession& session;
    IAPController* iap = nullptr;
    std::vector<std::string> events;
    // Declared last and so destroyed first, ahead of the list that the handler writes to.
    engine::Connection connection;
};

// Compares the whole line, so a longer line that merely contains the text does not count.
bool Logged(const std::string& text) {
    for (const engine::LogEntry& line : engine::Log::Captured()) {
        if (line.text == text) return true;
    }
    return false;
}

int StoreEvents(GameSession& session, const std::string& kind) {
    int count = 0;
    // The comparison binds tighter than the addition, so each matching event adds 1 and the others
    // add 0.
    for (const auto& event : session.engine().eventLog().Events()) count += event.service == "store" && event.kind == kind;
    return count;
}

// Counts in the dump of a separate process, whose event log cannot be reached from here. The dump
// is const, so the lookups add nothing: the events list and both fields must be present.
int DumpStoreEvents(const nlohmann::json& dump, const std::string& kind) {
    int count = 0;
    for (const auto& event : dump["events"]) count += event["service"] == "store" && event["kind"] == kind;
    return count;
}

}  // namespace

TEST(PurchaseFlow, BuyingThroughTheOverlayOwnsRemoveAdsForGood) {
    GameSession session;
    {
        // The inner block ends this object before the restart, so its controller pointer and
        // handler are not carried into the next run.
        Purchases purchases(session);
        ASSERT_NE(purchases.iap, nullptr);
        EXPECT_EQ(purchases.iap->GetProduct("remove_ads")->GetPrice(), "0.99 EUR");
        // The frames after the tap let the overlay open before its price text is looked up.
        ASSERT_TRUE(purchases.Play(R"({"actions": [{"tap": "NoAdsButton"}, {"frames": 5}]})"));
        EXPECT_TRUE(Logged("IAP Purchasing remove_ads ..."));
        EXPECT_TRUE(Logged("IAP Price: 0.99 amount: 99"));
        engine::GameObject* price = session.engine().scene().Find("StoreProductPrice");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->GetComponent<engine::Text>()->text, "0,99 \u20ac");  // the catalogue's own text

        ASSERT_TRUE(purchases.Play(R"({"actions": [{"tap": "StoreBuyButton"}, {"wait": 1.0}]})"));
        // Comparing the whole list also catches a second event or a failure reported beside the
        // success.
        EXPECT_EQ(purchases.events, std::vector<std::string>{"purchase remove_ads True"});
        EXPECT_TRUE(purchases.iap->IsPurchased("remove_ads"));
        EXPECT_EQ(session.engine().scene().Find("StoreOverlay"), nullptr);
        EXPECT_EQ(StoreEvents(session, "purchase"), 1);
        EXPECT_EQ(StoreEvents(session, "acknowledge"), 1);
    }

    ASSERT_TRUE(session.Restart());
    Purchases next(session);
    ASSERT_NE(next.iap, nullptr);
    // Ownership is checked after the restore has been logged. The ten frames that follow give a
    // wrongly repeated purchase event time to arrive.
    ASSERT_TRUE(session.StepUntil([] { return Logged("IAP restored."); }));
    session.Frames(10);
    EXPECT_TRUE(next.iap->IsPurchased("remove_ads"));
    EXPECT_TRUE(next.events.empty()) << "delivered once, in the run that bought it";
    EXPECT_EQ(StoreEvents(session, "purchase"), 0);
}

TEST(PurchaseFlow, CancelOnTheOverlayLeavesRemoveAdsUnowned) {
    GameSession session(nlohmann::json{{"store", {{"purchaseFailureForm", "reason"}}}});
    Purchases purchases(session);
    ASSERT_NE(purchases.iap, nullptr);
    ASSERT_TRUE(purchases.Play(R"({"actions": [{"tap": "NoAdsButton"}, {"frames": 5}, {"tap": "StoreCancelButton"},
                                               {"wait": 0.5}]})"));
    // A cancelled purchase raises the event too, with False, so a listener has to look at the
    // flag.
    EXPECT_EQ(purchases.events, std::vector<std::string>{"purchase remove_ads False"});
    EXPECT_TRUE(Logged(
        "IAP Failed to purchase NonConsumable remove_ads! storeSpecificIdt: com.penstroke.remove_ads reason: UserCancelled"));
    EXPECT_FALSE(purchases.iap->IsPurchased("remove_ads"));
}

TEST(PurchaseFlow, RefundFromTheStoreTurnsOwnershipOffAtTheNextStart) {
    // With this answer the store completes the purchase by itself: the scenario taps the game's
    // button and never the overlay.
    GameSession session(nlohmann::json{{"store", {{"purchaseAnswer", "confirm"}}}});
    {
        Purchases purchases(session);
        ASSERT_NE(purchases.iap, nullptr);
        ASSERT_TRUE(purchases.Play(R"({"actions": [{"tap": "NoAdsButton"}, {"wait": 0.5}]})"));
        ASSERT_TRUE(purchases.iap->IsPurchased("remove_ads"));
        // The refund is made in the store, behind the controller's back, and the restart lets the
        // controller read it. The cast throws if another kind of store is in use.
        dynamic_cast<engine::LocalStore&>(engine::Service<engine::StorePurchasing>()).Refund("remove_ads");
        EXPECT_EQ(StoreEvents(session, "refund"), 1);
    }
    ASSERT_TRUE(session.Restart());
    Purchases next(session);
    ASSERT_NE(next.iap, nullptr);
    EXPECT_FALSE(next.iap->IsPurchased("remove_ads"));
}

// The executable, headless, on a scenario: buy, start again, then start with the purchase refunded.
TEST(PurchaseFlow, ScenarioBuysOnceAndARefundSettingTakesItBack) {
    // The three runs share this folder, so the purchase of the first is what the second and third
    // find stored.
    testsupport::TempFolder dir;
    const std::string startUp = R"({"actions": [{"wait": 1}, {"tap": "PlayButton"}, {"wait": 3}]})";
    const std::string buy = R"({"actions": [{"wait": 1}, {"tap": "PlayButton"}, {"wait": 3},
        {"tap": "NoAdsButton"}, {"frames": 5}, {"tap": "StoreBuyButton"}, {"wait": 0.5}]})";

    const testsupport::GameRun bought = testsupport::RunGame(dir, buy, "--headless", "buy");
    // The game's output is printed on failure, as the other process leaves no log to look into
    // here.
    ASSERT_EQ(bought.status, 0) << bought.output;
    EXPECT_TRUE(DumpLogHas(bought.dump, "warning", "IAP initialized"));
    EXPECT_TRUE(DumpLogHas(bought.dump, "info", "IAP Purchasing remove_ads ..."));
    EXPECT_TRUE(DumpLogHas(bought.dump, "info", "IAP Price: 0.99 amount: 99"));
    EXPECT_EQ(DumpStoreEvents(bought.dump, "confirmation_shown"), 1);
    EXPECT_EQ(DumpStoreEvents(bought.dump, "purchase"), 1);
    EXPECT_EQ(DumpStoreEvents(bought.dump, "acknowledge"), 1);

    const testsupport::GameRun again = testsupport::RunGame(dir, startUp, "--headless", "again");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(DumpLogHas(again.dump, "info", "IAP check removeAds: True"));
    // No purchase and one restore show that ownership came from the stored purchase, not from
    // buying again.
    EXPECT_EQ(DumpStoreEvents(again.dump, "purchase"), 0);
    EXPECT_EQ(DumpStoreEvents(again.dump, "restore"), 1);

    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before the game reads it.
    std::ofstream(dir / "refund.json") << R"({"store": {"refunds": ["remove_ads"]}})";
    // A setting makes the refund, because the test cannot call the store inside another process.
    const testsupport::GameRun refunded =
        testsupport::RunGame(dir, startUp, "--headless --settings " + (dir / "refund.json").string(), "refunded");
    ASSERT_EQ(refunded.status, 0) << refunded.output;
    EXPECT_EQ(DumpStoreEvents(refunded.dump, "refund"), 1);
    EXPECT_TRUE(DumpLogHas(refunded.dump, "info", "IAP check removeAds: False"));
}
