/*
 * Runs the local store end to end through the purchasing interface the game uses. A world is built
 * from a JSON store configuration, a recording listener is started against it, and frames are run
 * until the store's answer appears as a line of text in the listener's call list. Answers come on
 * later frames, so a test waits with FramesUntil before it compares. The event log shows which
 * steps the store took, and restarting the world shows what it kept on disk. The last two tests
 * feed the settings parser and the receipt reader directly, without starting a store.
 */
#include "platform/services/store/LocalStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/store/StoreReceipt.h"
#include "support/JsonSuite.h"
#include "support/RecordingStoreListener.h"

using engine::PurchaseProcessingResult;
using testsupport::RecordingStoreListener;
using testsupport::StartStore;
using testsupport::StoreWorld;

namespace {

// The ids asked for when the request itself is not under test. Tests rely on their different
// kinds: remove_ads stays owned, coins is used up on delivery and vip runs out after seven days.
const std::vector<std::string> kCatalogue = {"remove_ads", "coins", "vip"};

// Keeps the names in log order, so a test can check both how often a step happened and for which
// product. The list is empty when nothing matches. Callers pass world.engine() at the time of the
// check.
std::vector<std::string> StoreEvents(engine::Engine& engine, const std::string& kind) {
    std::vector<std::string> names;
    for (const auto& event : engine.eventLog().Events()) {
        if (event.service == "store" && event.kind == kind) names.push_back(event.name);
    }
    return names;
}

// Returns once at least one new listener call has come, be it a purchase or a failure, so the
// caller reads the outcome from calls.back(). The listener must already be initialised and the id
// must be known to its controller, because WithID gives null for other ids and the result is
// dereferenced here.
void Buy(StoreWorld& world, RecordingStoreListener& listener, const std::string& id) {
    // Taken before the purchase starts, so the check after the call can tell an answer given
    // inside InitiatePurchase from one given on a later frame.
    const std::size_t before = listener.calls.size();
    listener.controller->InitiatePurchase(*listener.controller->WithID(id));
    EXPECT_EQ(listener.calls.size(), before) << "never inside the call";
    EXPECT_TRUE(world.FramesUntil([&] { return listener.calls.size() > before; }));
}

// Gives null both when the scene has no object of that name and when the object has no button.
// Callers invoke onClick on the result directly, so they call this only while the overlay is up.
engine::Button* FindButton(engine::Engine& engine, const std::string& name) {
    engine::GameObject* object = engine.scene().Find(name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// The services layer has to be up before purchasing starts, and both must answer on a later frame.
// The request names remove_ads and gems while the store sells remove_ads and coins, so only the
// overlap reaches the controller and a missing product does not fail the start.
TEST(LocalStore, StartsWithTheProductsBothSidesKnowAndAnswersLater) {
    StoreWorld world;
    RecordingStoreListener listener;
    auto services = engine::Service<engine::StoreServices>().InitializeAsync(engine::InitializationOptions());
    EXPECT_FALSE(services->IsDone());
    ASSERT_TRUE(world.FramesUntil([&] { return services->IsDone(); }));
    EXPECT_NO_THROW(services->RethrowIfFailed());
    EXPECT_TRUE(engine::Service<engine::StoreServices>().IsInitialized());

    auto& purchasing = engine::Service<engine::StorePurchasing>();
    auto builder = engine::ConfigurationBuilder::Instance(purchasing.StandardPurchasingModule());
    builder.AddProduct("remove_ads", engine::ProductType::NonConsumable).AddProduct("gems", engine::ProductType::Consumable);
    purchasing.Initialize(listener, listener.lifetime.Token(), builder);
    EXPECT_TRUE(listener.calls.empty());
    ASSERT_TRUE(world.FramesUntil([&] { return listener.Answered(); }));
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});

    EXPECT_EQ(listener.controller->WithID("gems"), nullptr);  // not sold by the store
    EXPECT_EQ(listener.controller->WithID("coins"), nullptr);  // sold, but not asked for
    const auto product = listener.controller->WithID("remove_ads");
    ASSERT_NE(product, nullptr);
    // The game keeps using the short id, while the store's own id carries the application prefix.
    EXPECT_EQ(product->definition.storeSpecificId, "com.penstroke.remove_ads");
    EXPECT_EQ(product->definition.type, engine::ProductType::NonConsumable);
    ASSERT_TRUE(product->metadata.has_value());
    // Compared through its text, digit for digit, so no rounding to a binary fraction can hide a
    // wrong price.
    EXPECT_EQ(product->metadata->localizedPrice.text, "0.99");
    EXPECT_EQ(product->metadata->isoCurrencyCode, "EUR");
    EXPECT_EQ(product->metadata->localizedPriceString, "0.99 EUR");
    EXPECT_TRUE(product->availableToPurchase);
    EXPECT_FALSE(product->hasReceipt());
    // With default options the services layer logs its start under production, and purchasing logs
    // its own under local. Comparing whole lists also shows that neither layer started twice.
    EXPECT_EQ(StoreEvents(world.engine(), "services_initialized"), std::vector<std::string>{"production"});
    EXPECT_EQ(StoreEvents(world.engine(), "initialized"), std::vector<std::string>{"local"});
}

// Each row pairs a configuration with the complete, ordered list of calls it must cause, so an
// extra or misplaced call fails just as a missing one does.
TEST(LocalStore, StartFailuresReachTheListenerInTheConfiguredForm) {
    struct Case {
        const char* store;
        std::vector<std::string> products;
        std::vector<std::string> calls;
    };
    // The form "reason" drops the message and leaves the bare reason name. Two failed product
    // queries do not fail the start: the callback gets the running count 1, then 2, and
    // initialized still follows. In the last row the store works, but gems is not sold, so nothing
    // requested remains.
    const Case cases[] = {
        {R"({"initializeFailure": "AppNotKnown"})", kCatalogue, {"init_failed AppNotKnown The store is not available."}},
        {R"({"initializeFailure": "PurchasingUnavailable", "initializeFailureForm": "reason"})", kCatalogue,
         {"init_failed PurchasingUnavailable"}},
        {R"({"billingDisconnect": true})", kCatalogue,
         {"disconnect", "init_failed PurchasingUnavailable The billing service is disconnected."}},
        {R"({"productQueryFailures": 2})", kCatalogue, {"query 1", "query 2", "initialized"}},
        {R"({})", {"gems"}, {"init_failed NoProductsAvailable None of the requested products is sold."}},
    };
    for (const Case& c : cases) {
        StoreWorld world(nlohmann::json{{"store", nlohmann::json::parse(c.store)}});
        RecordingStoreListener listener;
        engine::GooglePlayConfiguration googlePlay;
        // Both Google Play callbacks write into the same list as the listener's own calls. That
        // makes their order checkable: the disconnect has to come before init_failed.
        googlePlay.SetServiceDisconnectAtInitializeListener([&] { listener.calls.push_back("disconnect"); });
        googlePlay.SetQueryProductDetailsFailedListener(
            [&](int count) { listener.calls.push_back("query " + std::to_string(count)); });
        // A failed start also counts as answered, so this holds for the failure rows too; which
        // answer came is decided by the comparison below.
        ASSERT_TRUE(StartStore(world, listener, c.products, googlePlay)) << c.store;
        EXPECT_EQ(listener.calls, c.calls) << c.store;
    }
}

// Two kinds of failure take two routes. Starting purchasing too early is a caller's mistake and
// throws std::logic_error at once, without a listener call. A failed services start is stored in
// its operation and thrown only when RethrowIfFailed is called.
TEST(LocalStore, ServicesLayerFailsWithItsExceptionAndTheStoreRefusesToStartWithoutIt) {
    StoreWorld world(nlohmann::json{{"store", {{"servicesFailure", "Network unreachable"}}}});
    RecordingStoreListener listener;
    auto& purchasing = engine::Service<engine::StorePurchasing>();
    auto builder = engine::ConfigurationBuilder::Instance(purchasing.StandardPurchasingModule());
    EXPECT_THROW(purchasing.Initialize(listener, listener.lifetime.Token(), builder), std::logic_error);

    auto services = engine::Service<engine::StoreServices>().InitializeAsync(engine::InitializationOptions());
    ASSERT_TRUE(world.FramesUntil([&] { return services->IsDone(); }));
    try {
        services->RethrowIfFailed();
        // Reached only when RethrowIfFailed returns normally. The catch block is written out
        // because the configured message has to be checked as well as the exception type.
        FAIL() << "no exception";
    } catch (const engine::ServicesInitializationException& failure) {
        EXPECT_STREQ(failure.what(), "Network unreachable");
    }
    EXPECT_FALSE(engine::Service<engine::StoreServices>().IsInitialized());
    EXPECT_EQ(StoreEvents(world.engine(), "services_failed"), std::vector<std::string>{"production"});
}

// The purchaseAnswer setting holds either a mode, such as confirm or cancel, or directly the name
// of a failure reason. Failures arrive as a JSON description unless purchaseFailureForm is
// "reason", which reduces them to the name; cancel gives UserCancelled in both forms.
TEST(LocalStore, AnswersAPurchaseAsConfigured) {
    struct Case {
        nlohmann::json store;
        std::string call;
        bool owned;
    };
    const Case cases[] = {
        {{{"purchaseAnswer", "confirm"}}, "purchase remove_ads", true},
        {{{"purchaseAnswer", "cancel"}},
         R"(failed remove_ads {"message":"The player cancelled the purchase.","productId":"remove_ads","reason":"UserCancelled"})",
         false},
        {{{"purchaseAnswer", "cancel"}, {"purchaseFailureForm", "reason"}}, "failed remove_ads UserCancelled", false},
        {{{"purchaseAnswer", "PaymentDeclined"}, {"purchaseFailureForm", "reason"}}, "failed remove_ads PaymentDeclined",
         false},
    };
    for (const Case& c : cases) {
        StoreWorld world(nlohmann::json{{"store", c.store}});
        RecordingStoreListener listener;
        ASSERT_TRUE(StartStore(world, listener, kCatalogue));
        Buy(world, listener, "remove_ads");
        EXPECT_EQ(listener.calls.back(), c.call) << c.store;
        // The owned flag settles two checks. A confirmed purchase leaves a receipt and exactly one
        // acknowledge event, while a failed one leaves no receipt and exactly one purchase_failed
        // event.
        EXPECT_EQ(listener.controller->WithID("remove_ads")->hasReceipt(), c.owned) << c.store;
        EXPECT_EQ(StoreEvents(world.engine(), c.owned ? "acknowledge" : "purchase_failed").size(), 1u) << c.store;
    }
}

// The price as the store localises it, not the decimal the game computes with; a purchase shows that it
// is complete before the sheet closes, while a cancel closes it at once.
TEST(LocalStore, OverlayShowsTheProductAndItsPriceAndAnswersWithItsButtons) {
    const nlohmann::json removeAds = {{"id", "remove_ads"}, {"type", "NonConsumable"}, {"price", "0.99"},
                                      {"priceString", "0,99 \u20ac"}, {"currency", "EUR"}, {"title", "Remove ads"}};
    // The inner braces make products an array holding this one object. The start below still asks
    // for all three catalogue ids and succeeds, as one sold product is enough.
    StoreWorld world(nlohmann::json{{"store", {{"purchaseAnswer", "overlay"}, {"products", {removeAds}}}}});
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));

    listener.controller->InitiatePurchase(*listener.controller->WithID("remove_ads"));
    // The overlay's objects exist as soon as InitiatePurchase returns; only the answer waits for
    // later frames. That is why they are looked up here without running one.
    engine::GameObject* price = world.engine().scene().Find("StoreProductPrice");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetComponent<engine::Text>()->text, "0,99 \u20ac");
    EXPECT_EQ(world.engine().scene().Find("StoreProductTitle")->GetComponent<engine::Text>()->text, "Remove ads");
    world.Frames(20);
    // The single entry is the start's initialized.
    EXPECT_EQ(listener.calls.size(), 1u) << "the store waits for the player";

    FindButton(world.engine(), "StoreCancelButton")->onClick.Invoke();
    ASSERT_TRUE(world.FramesUntil([&] { return listener.calls.size() == 2; }));
    // No purchaseFailureForm is set, so the failure arrives as the JSON description and the reason
    // is searched for inside it.
    EXPECT_TRUE(listener.calls.back().find("UserCancelled") != std::string::npos);
    EXPECT_EQ(world.engine().scene().Find("StoreOverlay"), nullptr);

    // A cancel has to clear the purchase under way. If it did not, this second attempt would be
    // refused as ExistingPurchasePending and no overlay would open.
    listener.controller->InitiatePurchase(*listener.controller->WithID("remove_ads"));
    FindButton(world.engine(), "StoreBuyButton")->onClick.Invoke();
    ASSERT_TRUE(world.FramesUntil([&] { return listener.calls.size() == 3; }));
    EXPECT_EQ(listener.calls.back(), "purchase remove_ads");
    EXPECT_TRUE(listener.controller->WithID("remove_ads")->hasReceipt());
    // Delivery comes first and the sheet goes later. At this point the receipt is there, the
    // completion note is on screen and the buy button has already gone, so there is nothing left
    // to tap twice.
    EXPECT_NE(world.engine().scene().Find("StorePurchaseComplete"), nullptr);
    EXPECT_EQ(world.engine().scene().Find("StoreBuyButton"), nullptr);
    ASSERT_TRUE(world.FramesUntil([&] { return world.engine().scene().Find("StoreOverlay") == nullptr; }));
    EXPECT_EQ(listener.calls.size(), 3u) << "delivered once";
}

// Destroying the overlay stands for a scene change that removes it without a tap. The purchase
// still has to end, or it would stay pending and block later ones; it ends as a cancellation.
TEST(LocalStore, OverlayTakenAwayUnansweredCancels) {
    StoreWorld world(nlohmann::json{{"store", {{"purchaseAnswer", "overlay"}, {"purchaseFailureForm", "reason"}}}});
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    listener.controller->InitiatePurchase(*listener.controller->WithID("remove_ads"));
    engine::GameObject::Destroy(world.engine().scene().Find("StoreOverlay"));
    ASSERT_TRUE(world.FramesUntil([&] { return listener.calls.size() == 2; }));
    EXPECT_EQ(listener.calls.back(), "failed remove_ads UserCancelled");
}

// Two rules are checked in turn. While the overlay for remove_ads is open, any other purchase is
// refused as pending, and the open one goes on undisturbed. Once remove_ads is owned, buying it
// again is refused as a duplicate, and that refusal must not cost the player the receipt.
TEST(LocalStore, RefusesASecondPurchaseWhileOneIsUnderWayAndWhatIsOwned) {
    StoreWorld world(nlohmann::json{{"store", {{"purchaseAnswer", "overlay"}, {"purchaseFailureForm", "reason"}}}});
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    listener.controller->InitiatePurchase(*listener.controller->WithID("remove_ads"));
    // Buy returns here although the overlay is still open, because the refusal of coins is itself
    // the new call it waits for.
    Buy(world, listener, "coins");
    EXPECT_EQ(listener.calls.back(), "failed coins ExistingPurchasePending");
    FindButton(world.engine(), "StoreBuyButton")->onClick.Invoke();
    ASSERT_TRUE(world.FramesUntil([&] { return listener.Called("purchase remove_ads"); }));

    Buy(world, listener, "remove_ads");
    EXPECT_EQ(listener.calls.back(), "failed remove_ads DuplicateTransaction");
    EXPECT_TRUE(listener.controller->WithID("remove_ads")->hasReceipt());
}

// The recording listener completes purchases unless told otherwise, so this one is acknowledged in
// the first session. After the restart the product is owned through its stored receipt, but the
// listener is not called for it again.
TEST(LocalStore, AcknowledgedPurchaseSurvivesARestartAndIsNotDeliveredAgain) {
    StoreWorld world;
    {
        RecordingStoreListener listener;
        ASSERT_TRUE(StartStore(world, listener, kCatalogue));
        Buy(world, listener, "remove_ads");
    }
    world.Restart();
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    // Gives a wrong second delivery time to show up; a comparison straight after the start could
    // pass too early.
    world.Frames(5);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(listener.controller->WithID("remove_ads")->hasReceipt());

    bool restored = false;
    // Restoring reports through its own callback, with success and no error text. It does not
    // replay owned products to the listener, whose list is still just initialized afterwards.
    listener.extensions->GetGooglePlayExtensions().RestoreTransactions(
        listener.lifetime.Token(), [&](bool success, const std::string& error) {
            restored = success;
            EXPECT_EQ(error, "");
        });
    ASSERT_TRUE(world.FramesUntil([&] { return restored; }));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"initialized"});
}

// A listener that answers Pending has seen the purchase but not finished with it. The store then
// logs pending instead of closing the purchase, and delivers it again after initialized at the
// next start.
TEST(LocalStore, PurchaseNotAcknowledgedIsDeliveredAgainAtTheNextStart) {
    StoreWorld world;
    {
        RecordingStoreListener listener;
        listener.processing = PurchaseProcessingResult::Pending;
        ASSERT_TRUE(StartStore(world, listener, kCatalogue));
        Buy(world, listener, "remove_ads");
        EXPECT_EQ(StoreEvents(world.engine(), "pending").size(), 1u);
    }
    // In run 0 the purchase is delivered again to a listener that completes it by default, which
    // acknowledges it. Run 1 therefore gets initialized alone. The receipt is present in both
    // runs, whether or not the purchase was acknowledged.
    for (int run = 0; run < 2; ++run) {
        world.Restart();
        RecordingStoreListener listener;
        ASSERT_TRUE(StartStore(world, listener, kCatalogue));
        world.Frames(2);
        const std::vector<std::string> expected =
            run == 0 ? std::vector<std::string>{"initialized", "purchase remove_ads"} : std::vector<std::string>{"initialized"};
        EXPECT_EQ(listener.calls, expected) << "run " << run;
        EXPECT_TRUE(listener.controller->WithID("remove_ads")->hasReceipt());
    }
}

// A purchase that finishes after its listener was destroyed must not reach that listener, yet it
// may not be lost either. The store keeps it unacknowledged, so the next session's listener
// receives it.
TEST(LocalStore, AnswerForAListenerThatIsGoneIsDroppedAndTheStoreKeepsThePurchase) {
    StoreWorld world;
    {
        auto listener = std::make_unique<RecordingStoreListener>();
        ASSERT_TRUE(StartStore(world, *listener, kCatalogue));
        listener->controller->InitiatePurchase(*listener->controller->WithID("remove_ads"));
        // Ends the listener's life before another frame runs, so the answer can only come after it
        // is gone; the ten frames then let the purchase finish. The unique_ptr allows this in the
        // middle of the block.
        listener.reset();
        world.Frames(10);
    }
    world.Restart();
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    world.Frames(2);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized", "purchase remove_ads"}));
}

TEST(LocalStore, RefundTakesTheReceiptAtTheNextStart) {
    StoreWorld world;
    {
        RecordingStoreListener listener;
        ASSERT_TRUE(StartStore(world, listener, kCatalogue));
        Buy(world, listener, "remove_ads");
    }
    // The new configuration takes effect with the restart. Refunds are applied during the start
    // itself, so the receipt is already gone when StartStore returns and no further frames are
    // needed.
    world.Restart({{"store", {{"refunds", {"remove_ads"}}}}});
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    EXPECT_FALSE(listener.controller->WithID("remove_ads")->hasReceipt());
    EXPECT_EQ(StoreEvents(world.engine(), "refund"), std::vector<std::string>{"remove_ads"});
}

// Delivery uses a consumable up instead of leaving it owned. The second purchase of coins is
// therefore not refused as a duplicate, as it would be for remove_ads, and no receipt remains. Two
// purchases leave two consume events.
TEST(LocalStore, ConsumableIsUsedUpOnceDeliveredAndCanBeBoughtAgain) {
    StoreWorld world;
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    Buy(world, listener, "coins");
    Buy(world, listener, "coins");
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized", "purchase coins", "purchase coins"}));
    EXPECT_FALSE(listener.controller->WithID("coins")->hasReceipt());
    EXPECT_EQ(StoreEvents(world.engine(), "consume").size(), 2u);
}

// The period is seven days, or 168 hours. At 167 hours the subscription still holds; two more
// hours bring the clock to 169, and it has ended.
TEST(LocalStore, SubscriptionRunsOutByTheWallClock) {
    StoreWorld world;
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    Buy(world, listener, "vip");
    const auto vip = listener.controller->WithID("vip");
    // Asks the same product each time. Only the clock changes between the calls, so expiry has to
    // be worked out when the question is asked.
    const auto subscribed = [&] { return engine::SubscriptionManager(*vip, "").GetSubscriptionInfo().IsSubscribed(); };
    EXPECT_EQ(subscribed(), engine::SubscriptionResult::True);
    world.AdvanceClock(std::chrono::hours(24 * 7 - 1));
    EXPECT_EQ(subscribed(), engine::SubscriptionResult::True);
    world.AdvanceClock(std::chrono::hours(2));
    EXPECT_EQ(subscribed(), engine::SubscriptionResult::False);
    // For a product that is not a subscription the answer is Unsupported, which keeps that case
    // apart from a subscription that has run out.
    EXPECT_EQ(engine::SubscriptionManager(*listener.controller->WithID("remove_ads"), "").GetSubscriptionInfo().IsSubscribed(),
              engine::SubscriptionResult::Unsupported);

    world.Restart();
    RecordingStoreListener next;
    ASSERT_TRUE(StartStore(world, next, kCatalogue));
    EXPECT_FALSE(next.controller->WithID("vip")->hasReceipt()) << "a run-out subscription is not reported";
}

TEST(LocalStore, RestoreAnswersOkOrTheErrorText) {
    for (const std::string error : {"", "Restore failed: no account"}) {
        StoreWorld world(nlohmann::json{{"store", {{"restoreError", error}}}});
        RecordingStoreListener listener;
        ASSERT_TRUE(StartStore(world, listener, kCatalogue));
        // An optional keeps "no answer yet" apart from an answer of false, which a plain bool
        // could not do. The frames below run until it is filled.
        std::optional<std::pair<bool, std::string>> answer;
        listener.extensions->GetAppleExtensions().RestoreTransactions(
            listener.lifetime.Token(), [&](bool success, const std::string& text) { answer.emplace(success, text); });
        EXPECT_FALSE(answer.has_value());
        ASSERT_TRUE(world.FramesUntil([&] { return answer.has_value(); }));
        // The configured text decides the outcome: success is expected exactly when it is empty,
        // and the callback gets the same text either way.
        EXPECT_EQ(answer->first, error.empty());
        EXPECT_EQ(answer->second, error);
    }
}

// A receipt is JSON nested in strings. The outer record names the store and the transaction, its
// Payload is a string holding Json and Signature, and Json is again a string holding the purchase.
// Each layer has to be parsed separately.
TEST(LocalStore, ReceiptIsAJsonRecordWithASignedPayload) {
    StoreWorld world;
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    Buy(world, listener, "vip");
    const std::string text = listener.controller->WithID("vip")->receipt;

    const auto receipt = nlohmann::json::parse(text);
    EXPECT_EQ(receipt["Store"], "LocalStore");
    EXPECT_EQ(receipt["TransactionID"], "LS.1");
    const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    const auto purchase = nlohmann::json::parse(payload["Json"].get<std::string>());
    EXPECT_EQ(purchase["productId"], "vip");
    // Both times are in milliseconds: 7 * 24 * 3600 * 1000 = 604800000, the same seven days the
    // clock test steps through.
    EXPECT_EQ(purchase["expiryTime"].get<int64_t>() - purchase["purchaseTime"].get<int64_t>(), 7LL * 24 * 3600 * 1000);
    EXPECT_FALSE(payload["Signature"].get<std::string>().empty());

    const auto read = engine::StoreReceipt::FromText(text, "vip");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->transactionId, "LS.1");
    std::string tampered = text;
    // Swaps one letter and keeps the length of 12, so the text is still valid JSON on each layer.
    // The refusal must therefore come from the signature check, as the warning below confirms, and
    // not from the parser.
    tampered.replace(tampered.find("purchaseTime"), 12, "purchaseTimf");
    EXPECT_FALSE(engine::StoreReceipt::FromText(tampered, "vip").has_value());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Store receipt of vip does not match its signature"));
}

// One unreadable receipt must not stop the start and must not be deleted. The product simply
// counts as not owned.
TEST(LocalStore, DamagedReceiptRowIsIgnoredWithAWarningAndKept) {
    StoreWorld world;
    {
        RecordingStoreListener listener;
        ASSERT_TRUE(StartStore(world, listener, kCatalogue));
        Buy(world, listener, "remove_ads");
    }
    const auto database = world.engine().prefs().File();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    // The new text lacks its closing brace, so the receipt is no longer JSON, while the row and
    // its transaction id stay whole. That is how the warning can still name LS.1.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE store_receipts SET receipt = '{\"Store\": 3'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    world.Restart();
    RecordingStoreListener listener;
    ASSERT_TRUE(StartStore(world, listener, kCatalogue));
    EXPECT_FALSE(listener.controller->WithID("remove_ads")->hasReceipt());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Store receipt of LS.1 cannot be read; ignored"));
    world.Restart();
    // Counts the rows through a vault opened directly on the file, after a start that ignored the
    // damaged one. One record shows that ignoring it did not remove it.
    EXPECT_EQ(engine::ReceiptVault(database).Records().size(), 1u);
}

// A bad value costs only itself: the parser warns with the path of the value and goes on with the
// default, so a typing mistake in the settings cannot turn into a failing store.
TEST(LocalStore, BehaviourKeepsDefaultsForBadValuesWithAWarning) {
    struct Case {
        const char* store;
        const char* warning;
    };
    const Case cases[] = {
        {R"({"initializeLatencySeconds": -1})", "/store/initializeLatencySeconds must lie between 0 and 3600"},
        {R"({"purchaseLatencySeconds": "soon"})", "/store/purchaseLatencySeconds has the wrong type"},
        {R"({"purchaseAnswer": "maybe"})", "/store/purchaseAnswer must be"},
        {R"({"initializeFailure": "Broken"})", "/store/initializeFailure must be"},
        {R"({"productQueryFailures": 1.5})", "/store/productQueryFailures has the wrong type"},
        {R"({"purchaseFailureForm": "long"})", "/store/purchaseFailureForm must be"},
        {R"({"refunds": "remove_ads"})", "/store/refunds must be"},
        {R"({"products": [{"id": "a", "price": "9,99"}]})", "/store/products/0/price must be"},
        {R"({"products": [{"price": "1"}]})", "/store/products/0 has no id"},
        {R"({"products": [{"id": "a", "type": "Gift"}]})", "/store/products/0/type \"Gift\" is not a product type"},
    };
    const engine::LocalStoreBehaviour defaults;
    for (const Case& c : cases) {
        // Without this, a row could pass on a warning captured for an earlier row.
        engine::Log::ClearCapture();
        const auto behaviour = engine::LocalStoreBehaviour::FromJson(nlohmann::json::parse(c.store));
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, c.warning)) << c.store;
        EXPECT_EQ(behaviour.initializeLatencySeconds, defaults.initializeLatencySeconds);
        EXPECT_EQ(behaviour.purchaseLatencySeconds, defaults.purchaseLatencySeconds);
        EXPECT_EQ(behaviour.purchaseAnswer, defaults.purchaseAnswer);
        EXPECT_FALSE(behaviour.initializeFailure.has_value());
        EXPECT_TRUE(behaviour.detailedPurchaseFailures);
    }
    // Accepted spellings besides the plain ones: a price given as a number comes out as the text
    // 4.99, and the type number 2 means Subscription. A failure reason given as purchaseAnswer
    // becomes the answer Fail, with the reason kept in a field of its own.
    const auto parsed = engine::LocalStoreBehaviour::FromJson(nlohmann::json::parse(
        R"({"products": [{"id": "p", "price": 4.99, "type": 2, "available": false}], "purchaseAnswer": "SignatureInvalid"})"));
    ASSERT_EQ(parsed.products.size(), 1u);
    EXPECT_EQ(parsed.products[0].price.text, "4.99");
    EXPECT_EQ(parsed.products[0].type, engine::ProductType::Subscription);
    EXPECT_FALSE(parsed.products[0].available);
    EXPECT_EQ(parsed.purchaseAnswer, engine::PurchaseAnswer::Fail);
    EXPECT_EQ(parsed.purchaseFailure, engine::PurchaseFailureReason::SignatureInvalid);
}

TEST(LocalStore, ReceiptReaderRefusesMalformedDocuments) {
    const std::vector<testsupport::JsonCase> cases = testsupport::JsonRejectCases();
    // Keeps the loop from passing without checking much, should the shared suite come back empty
    // or cut down.
    ASSERT_GT(cases.size(), 150u);
    for (const testsupport::JsonCase& c : cases) {
        engine::Log::ClearCapture();
        EXPECT_FALSE(engine::StoreReceipt::FromText(c.text, "case").has_value()) << c.name;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Store receipt of case cannot be read")) << c.name;
        // The same text as the payload of a receipt.
        const std::string wrapped = nlohmann::json{{"Store", "LocalStore"}, {"Payload", c.text}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
        // The outer record is well formed here, so the payload has to cause the refusal. The
        // replace handler above matters for texts with invalid UTF-8, on which dump would throw by
        // default.
        EXPECT_FALSE(engine::StoreReceipt::FromText(wrapped, "case").has_value()) << c.name;
    }
}
