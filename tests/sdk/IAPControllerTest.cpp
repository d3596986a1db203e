/*
 * Tests in-app purchasing against a local store: start-up, buying, restoring, subscriptions,
 * prices, receipts and the catalogue. PurchaseWorld builds the engine from JSON settings that also
 * script the store's answers, and records the controller's raised events as short texts such as
 * "purchase remove_ads False". A test usually initializes, which attaches store products to the
 * catalogue entries, then acts, steps frames until the answer arrives, and compares events and log
 * lines. Restart makes a new run in which earlier purchases are still known, so ownership can be
 * followed across game starts.
 */
#include "sdk/purchases/IAPController.h"

#include <limits>

#include <gtest/gtest.h>

#include "PurchaseWorld.h"
#include "sdk/purchases/IAPSample.h"
#include "sdk/purchases/Receipt.h"

using engine::LogLevel;
using SDK::Monetization::IAP::IAPController;
using SDK::Monetization::IAP::Product;
using testsupport::PurchaseWorld;

namespace {

// The store offers coins and a product whose id only resembles remove_ads, so the catalogue entry
// remove_ads finds no match.
const nlohmann::json kOnlyCoinsSold = nlohmann::json::parse(R"({"store": {"products": [
    {"id": "coins", "type": "Consumable", "price": "4.99", "currency": "EUR"},
    {"id": "remove_ads_old", "type": "NonConsumable", "price": "1.99", "currency": "EUR"}]}})");

// Compared as part of a whole log line, so the order of the members and the lack of spaces matter.
const char* kCancelledJson =
    R"({"message":"The player cancelled the purchase.","productId":"remove_ads","reason":"UserCancelled"})";

}  // namespace

// Without initialization a purchase is refused with a warning only; no failed-purchase event is
// raised, even after some frames.
TEST(IAPController, PurchaseBeforeInitialisationWarnsAndRaisesNothing) {
    PurchaseWorld world;
    world.iap->Purchase("remove_ads");
    world.world().Frames(5);
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "IAP not initialized!"));
    EXPECT_TRUE(world.events.empty());
    EXPECT_FALSE(world.iap->IsPurchased("remove_ads"));
}

// A successful start raises one event and gives each catalogue entry its store product. The
// success line is written at warning level.
TEST(IAPController, StartsAfterAnalyticsAndAttachesTheStoreProducts) {
    PurchaseWorld world;
    ASSERT_EQ(world.iap->Products.size(), 3u);
    ASSERT_TRUE(world.Initialize());
    EXPECT_EQ(IAPController::Instance(), world.iap);
    EXPECT_EQ(world.events, std::vector<std::string>{"initialize True"});
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "IAP initialized"));
    EXPECT_FALSE(world.iap->IsInitializing());
    for (const Product& entry : world.iap->Products) EXPECT_NE(entry.product, nullptr) << entry.id;
    // The lookup by store product returns the address of the entry inside Products, not a copy.
    EXPECT_EQ(world.iap->GetProduct(*world.iap->Products[1].product), &world.iap->Products[1]);
}

// An entry unknown to the store stays in the catalogue with a null product. Callers can still ask
// for its price and ownership, and get empty values.
TEST(IAPController, EntryTheStoreDidNotReturnIsNotOwnedNotSoldAndHasNoPrice) {
    PurchaseWorld world(kOnlyCoinsSold);
    ASSERT_TRUE(world.Initialize());
    Product* removeAds = world.iap->GetProduct("remove_ads");
    ASSERT_NE(removeAds, nullptr);
    EXPECT_EQ(removeAds->product, nullptr);
    EXPECT_FALSE(world.iap->IsPurchased("remove_ads"));

    world.iap->Purchase("remove_ads");
    world.world().Frames(5);
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "IAP NonConsumable remove_ads not found!"));
    // The refused purchase raised nothing, so the start's event is still the only one.
    EXPECT_EQ(world.events, std::vector<std::string>{"initialize True"});

    // Cleared so that the count of 3 below stands for one line from each of the three price
    // getters.
    engine::Log::ClearCapture();
    EXPECT_EQ(removeAds->GetPrice(), "");
    EXPECT_EQ(removeAds->GetPriceAmount(), 0.0f);
    EXPECT_EQ(removeAds->GetPriceCurrency(), "");
    EXPECT_EQ(PurchaseWorld::Count("IAP Cannot get price for remove_ads!"), 3);
}

// Here the store knows the product but marks it unavailable. Buying is refused with the same line
// as for an unknown product, while the price can still be read.
TEST(IAPController, ProductTheStoreDoesNotSellNowIsNotFound) {
    PurchaseWorld world(nlohmann::json::parse(R"({"store": {"products": [
        {"id": "remove_ads", "type": "NonConsumable", "price": "0.99", "currency": "EUR", "available": false}]}})"));
    ASSERT_TRUE(world.Initialize());
    world.iap->Purchase("remove_ads");
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "IAP NonConsumable remove_ads not found!"));
    EXPECT_EQ(world.iap->GetProduct("remove_ads")->GetPrice(), "0.99 EUR");
}

// Without an analytics router handed over the store starts all the same.
TEST(IAPController, SecondInitializeWhileStartingOrOnceUpReturnsAtOnce) {
    PurchaseWorld world;
    world.iap->Initialize();
    EXPECT_TRUE(world.iap->IsInitializing());
    EXPECT_EQ(IAPController::Instance(), world.iap);
    // This call falls into the running start and must not begin another one.
    world.iap->Initialize();
    EXPECT_TRUE(world.iap->IsInitializing());

    ASSERT_TRUE(world.world().FramesUntil([&] { return world.iap->IsInitialized(); }));
    world.iap->Initialize();
    world.world().Frames(10);
    EXPECT_EQ(PurchaseWorld::Count("IAP initialized"), 1);
    EXPECT_EQ(world.events, std::vector<std::string>{"initialize True"});
    int starts = 0;
    // Counts start-ups in the event log as well, since a repeated start could go unnoticed in the
    // controller's own events.
    for (const auto& event : world.engine().eventLog().Events()) starts += event.kind == "initialize" ? 1 : 0;
    EXPECT_EQ(starts, 1);
}

// Runs the ways a start can go wrong, checking the log lines, the raised events and whether the
// controller still counts as initializing.
TEST(IAPController, StartFailuresWriteTheirLines) {
    struct Case {
        nlohmann::json store;
        std::vector<std::string> warnings;
        std::vector<std::string> events;
        bool stillInitializing;
    };
    // The failure form with a description raises "initialize False", the form with only a reason
    // raises nothing, and both leave the initializing flag set. A services failure clears the flag
    // without an event. Failed product queries only warn: after two of them the start goes on and
    // succeeds.
    const Case cases[] = {
        {{{"initializeFailure", "AppNotKnown"}},
         {"IAP initialize failed: AppNotKnown The store is not available."}, {"initialize False"}, true},
        {{{"initializeFailure", "NoProductsAvailable"}, {"initializeFailureForm", "reason"}},
         {"IAP failed to initialize: NoProductsAvailable"}, {}, true},
        {{{"servicesFailure", "Network unreachable"}}, {"IAP Failed to initialize Gaming services!\n\nNetwork unreachable"},
         {}, false},
        {{{"billingDisconnect", true}},
         {"IAP Unable to connect to the Google Play Billing service.\n User may not have a Google account on their device.",
          "IAP initialize failed: PurchasingUnavailable The billing service is disconnected."},
         {"initialize False"}, true},
        {{{"productQueryFailures", 2}},
         {"IAP Failed to query product details 1 times.", "IAP Failed to query product details 2 times.", "IAP initialized"},
         {"initialize True"}, false},
    };
    for (const Case& c : cases) {
        PurchaseWorld world(nlohmann::json{{"store", c.store}});
        // The result is not asserted, because only the last case is meant to come up.
        world.Initialize();
        world.world().Frames(10);
        for (const std::string& warning : c.warnings) {
            EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, warning)) << warning;
        }
        EXPECT_EQ(world.events, c.events) << c.store;
        EXPECT_EQ(world.iap->IsInitializing(), c.stillInitializing) << c.store;
    }
}

// A services failure clears the initializing flag, so the next Initialize is not turned away. The
// failure line appearing twice proves that the second attempt ran.
TEST(IAPController, AfterAServicesFailureALaterInitializeStartsAgain) {
    PurchaseWorld world(nlohmann::json{{"store", {{"servicesFailure", "Network unreachable"}}}});
    world.Initialize();
    world.world().Frames(5);
    world.iap->Initialize();
    world.world().Frames(5);
    EXPECT_EQ(PurchaseWorld::Count("IAP Failed to initialize Gaming services!\n\nNetwork unreachable"), 2);
}

// Both waits are bounded, the one for the store and the one for the services layer. The two run
// out differently: only the store's timeout raises "initialize False".
TEST(IAPController, AStoreThatNeverAnswersFailsTheStartAfterTheLimit) {
    {
        // The store would answer after 3600 seconds, far beyond the limit of 5. The enclosing
        // block destroys this world before the next one is built.
        PurchaseWorld world(
            nlohmann::json{{"store", {{"initializeLatencySeconds", 3600}}}, {"iap", {{"storeTimeoutSeconds", 5}}}});
        world.Initialize();
        EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning,
                                          "IAP initialize failed: PurchasingUnavailable the store did not answer in time"));
        EXPECT_EQ(world.events, std::vector<std::string>{"initialize False"});
    }

    // The negative store limit is reported while the world is being built. The services limit of 2
    // seconds is the one that ends this start.
    PurchaseWorld slowServices(nlohmann::json{{"store", {{"servicesLatencySeconds", 3600}}},
                                              {"iap", {{"servicesTimeoutSeconds", 2}, {"storeTimeoutSeconds", -1}}}});
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "Setting /iap/storeTimeoutSeconds must be a positive number"));
    slowServices.StartAnalytics();
    slowServices.iap->Initialize();
    // Waits for the flag to drop, because a services failure raises no event to wait for.
    ASSERT_TRUE(slowServices.world().FramesUntil([&] { return !slowServices.iap->IsInitializing(); }));
    EXPECT_TRUE(PurchaseWorld::Logged(
        LogLevel::Warning, "IAP Failed to initialize Gaming services!\n\nthe services layer did not answer in time"));
}

// On desktop the answer comes inside the call, so the event is there without stepping a frame and
// without Initialize.
TEST(IAPController, RestoreOnADesktopPlatformAnswersTrueAtOnce) {
    for (const char* platform : {"LinuxPlayer", "WindowsPlayer", "OSXPlayer"}) {
        PurchaseWorld world(nlohmann::json{{"system", {{"platform", platform}}}});
        world.iap->Restore();
        EXPECT_EQ(world.events, std::vector<std::string>{"restore True"}) << platform;
        EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Info, std::string("IAP restore not supported on platform: ") + platform));
    }
}

// On a phone an uninitialized controller answers "restore False" with a warning. Once it is up,
// the store decides, and its error text goes into the log line.
TEST(IAPController, RestoreOnAPhoneAsksTheStore) {
    struct Case {
        const char* platform;
        bool initialize;
        const char* restoreError;
        std::string line;
        LogLevel level;
        std::string event;
    };
    const Case cases[] = {
        {"Android", false, "", "IAP not initialized!", LogLevel::Warning, "restore False"},
        {"IPhonePlayer", false, "", "IAP not initialized!", LogLevel::Warning, "restore False"},
        {"Android", true, "", "IAP restored.", LogLevel::Info, "restore True"},
        {"IPhonePlayer", true, "", "IAP restored.", LogLevel::Info, "restore True"},
        {"Android", true, "No account", "IAP restore error: No account", LogLevel::Warning, "restore False"},
    };
    for (const Case& c : cases) {
        PurchaseWorld world(nlohmann::json{{"system", {{"platform", c.platform}}}, {"store", {{"restoreError", c.restoreError}}}});
        if (c.initialize) {
            ASSERT_TRUE(world.Initialize());
        }
        // Initialization has already raised an event in some cases, so the wait looks for growth
        // in the list and not for a first entry.
        const std::size_t before = world.events.size();
        world.iap->Restore();
        ASSERT_TRUE(world.world().FramesUntil([&] { return world.events.size() > before; }));
        EXPECT_EQ(world.events.back(), c.event) << c.platform << c.restoreError;
        EXPECT_TRUE(PurchaseWorld::Logged(c.level, c.line)) << c.line;
    }
}

// The store can report a failure as a bare reason or as a full description. Both raise the same
// event; only the end of the log line differs, with the description written as JSON.
TEST(IAPController, CancelledPurchaseRaisesFalseInBothForms) {
    struct Case {
        nlohmann::json store;
        std::string reason;
    };
    const Case cases[] = {
        {{{"purchaseAnswer", "cancel"}, {"purchaseFailureForm", "reason"}}, "UserCancelled"},
        {{{"purchaseAnswer", "cancel"}, {"purchaseFailureForm", "description"}}, kCancelledJson},
        {{{"purchaseAnswer", "PaymentDeclined"}, {"purchaseFailureForm", "reason"}}, "PaymentDeclined"},
    };
    for (const Case& c : cases) {
        PurchaseWorld world(nlohmann::json{{"store", c.store}});
        ASSERT_TRUE(world.Initialize());
        ASSERT_TRUE(world.Buy("remove_ads"));
        EXPECT_EQ(world.events.back(), "purchase remove_ads False");
        EXPECT_TRUE(PurchaseWorld::Logged(
            LogLevel::Info,
            "IAP Failed to purchase NonConsumable remove_ads! storeSpecificIdt: com.penstroke.remove_ads reason: " + c.reason))
            << c.reason;
        EXPECT_FALSE(world.iap->IsPurchased("remove_ads"));
    }
}

// Follows one purchase through restarts. Later runs must show ownership without raising the
// purchase event again, until a refund takes it away.
TEST(IAPController, BuyingRemoveAdsDeliversOnceAndOwnershipSurvivesRestarts) {
    PurchaseWorld world;
    ASSERT_TRUE(world.Initialize());
    ASSERT_TRUE(world.Buy("remove_ads"));
    EXPECT_EQ(world.events.back(), "purchase remove_ads True");
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Info, "IAP Purchasing remove_ads ..."));
    // The amount is the price in whole cents.
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Info, "IAP Price: 0.99 amount: 99"));
    EXPECT_TRUE(world.iap->IsPurchased("remove_ads"));

    // Two rounds, so that ownership must survive not only the restart after the purchase but also
    // one after a run that merely loaded and restored it.
    for (int run = 0; run < 2; ++run) {
        world.Restart();
        ASSERT_TRUE(world.Initialize());
        world.iap->Restore();  // Android: the store is asked
        ASSERT_TRUE(world.world().FramesUntil([&] { return world.Raised("restore True"); }));
        EXPECT_TRUE(world.iap->IsPurchased("remove_ads")) << run;
        // The full list is compared, so a purchase delivered a second time would fail here.
        EXPECT_EQ(world.events, (std::vector<std::string>{"initialize True", "restore True"})) << run;
    }

    // The store now lists the product as refunded, and ownership is gone right after the start,
    // with no restore needed.
    world.Restart({{"store", {{"refunds", {"remove_ads"}}}}});
    ASSERT_TRUE(world.Initialize());
    EXPECT_FALSE(world.iap->IsPurchased("remove_ads"));
}

// A failed purchase event does not mean that the player lacks the product: neither a refused
// second purchase nor a failed restore may clear ownership.
TEST(IAPController, FailuresAndRestoreErrorsLeaveOwnershipAsItWas) {
    PurchaseWorld world(nlohmann::json{{"store", {{"restoreError", "Store offline"}}}});
    ASSERT_TRUE(world.Initialize());
    ASSERT_TRUE(world.Buy("remove_ads"));
    ASSERT_TRUE(world.iap->IsPurchased("remove_ads"));

    ASSERT_TRUE(world.Buy("remove_ads"));  // owned already: the store refuses
    EXPECT_EQ(world.events.back(), "purchase remove_ads False");
    world.iap->Restore();
    ASSERT_TRUE(world.world().FramesUntil([&] { return world.Raised("restore False"); }));
    EXPECT_TRUE(world.iap->IsPurchased("remove_ads"));
    EXPECT_FALSE(world.iap->IsPurchased("vip"));

    // In the new run the store cancels purchases. Failing to buy vip must leave vip unowned and
    // remove_ads owned.
    world.Restart({{"store", {{"purchaseAnswer", "cancel"}}}});
    ASSERT_TRUE(world.Initialize());
    ASSERT_TRUE(world.Buy("vip"));
    EXPECT_EQ(world.events.back(), "purchase vip False");
    EXPECT_TRUE(world.iap->IsPurchased("remove_ads"));
    EXPECT_FALSE(world.iap->IsPurchased("vip"));
}

// Ownership of a subscription depends on the clock: the same entry is subscribed after buying and
// no longer once its period has run out.
TEST(IAPController, SubscriptionIsSubscribedUntilItsExpiry) {
    PurchaseWorld world;
    ASSERT_TRUE(world.Initialize());
    EXPECT_FALSE(world.iap->IsSubscribed("vip"));
    ASSERT_TRUE(world.Buy("vip"));
    EXPECT_TRUE(world.iap->IsSubscribed("vip"));
    // 24 * 7 + 1 is 169 hours, one hour more than a week.
    world.world().AdvanceClock(std::chrono::hours(24 * 7 + 1));
    EXPECT_FALSE(world.iap->IsSubscribed("vip"));
    // vip really is a subscription, so the expired answer must be a plain false without the
    // warning about its type.
    EXPECT_FALSE(PurchaseWorld::Logged(LogLevel::Warning, "vip type is not subscription!"));
}

// Even an owned product is not subscribed if it has another type, and the warning says so. An
// identifier outside the catalogue is simply false.
TEST(IAPController, IsSubscribedOnTheNonConsumableWarnsAndIsFalse) {
    PurchaseWorld world;
    ASSERT_TRUE(world.Initialize());
    ASSERT_TRUE(world.Buy("remove_ads"));
    EXPECT_FALSE(world.iap->IsSubscribed("remove_ads"));
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "remove_ads type is not subscription!"));
    EXPECT_FALSE(world.iap->IsSubscribed("gems"));
}

// The price is turned into a float, multiplied by 100 and cut to whole cents, so 4.99 becomes 498
// while 19.99 becomes 1999. Results that do not fit give the smallest int32_t: 30000000 would need
// 3000000000, above the limit of 2147483647.
TEST(IAPController, AmountFromLocalizedPriceIsWholeCentsInSinglePrecision) {
    const std::pair<const char*, int> cases[] = {
        {"0.99", 99}, {"4.99", 498}, {"19.99", 1999}, {"0", 0}, {"1", 100}, {"-0.5", -50},
        {"99999999999999999999999999999999999999999", std::numeric_limits<int32_t>::min()},
        {"30000000", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& [price, amount] : cases) {
        EXPECT_EQ(IAPController::GetAmountFromLocalizedPrice(engine::Decimal{price}), amount) << price;
    }
}

// The price text includes the currency, the amount is a float, and the receipt is empty as long as
// nothing was bought.
TEST(IAPController, PriceOfAnEntryPricedInEuros) {
    PurchaseWorld world;
    ASSERT_TRUE(world.Initialize());
    const Product* removeAds = world.iap->GetProduct("remove_ads");
    EXPECT_EQ(removeAds->GetPrice(), "0.99 EUR");
    EXPECT_EQ(removeAds->GetPriceAmount(), 0.99f);
    EXPECT_EQ(removeAds->GetPriceCurrency(), "EUR");
    EXPECT_EQ(removeAds->GetReceipt(), "");
    // Called directly to see the price details it logs; no purchase has taken place.
    world.iap->OnPurchaseComplete(*removeAds->product);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "localizedPrice: 0.99 localizedPriceString: 0.99 EUR isoCurrencyCode: EUR"));
}

// Identifiers and products outside the catalogue produce at most a log line: no event is raised,
// whichever entry point they come through.
TEST(IAPController, UnknownIdentifiersAndStoreProductsAreLoggedAndIgnored) {
    PurchaseWorld world;
    ASSERT_TRUE(world.Initialize());
    world.iap->Purchase("gems");
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "IAP gems is not in the catalogue!"));
    // The cast selects the overload that takes a catalogue entry, since a bare nullptr could also
    // convert to a text argument.
    world.iap->Purchase(static_cast<const Product*>(nullptr));
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "IAP no catalogue entry to purchase!"));

    engine::StoreProduct stranger;
    stranger.definition = {"gems", "com.other.gems", engine::ProductType::Consumable};
    world.iap->OnPurchaseFailed(stranger, engine::PurchaseFailureReason::UserCancelled);
    world.iap->OnPurchaseFailed(stranger, engine::PurchaseFailureDescription{"gems", engine::PurchaseFailureReason::Unknown, ""});
    // Even a purchase the catalogue does not know is answered with Complete.
    EXPECT_EQ(world.iap->ProcessPurchase({std::make_shared<engine::StoreProduct>(stranger)}),
              engine::PurchaseProcessingResult::Complete);
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Warning, "IAP Purchased gems is not in the catalogue!"));
    EXPECT_EQ(world.events, std::vector<std::string>{"initialize True"});
    EXPECT_EQ(world.iap->GetProduct("gems"), nullptr);
    EXPECT_FALSE(world.iap->IsPurchased("gems"));
}

// Three layers of JSON are nested as text: the receipt holds a Payload string, and that holds a
// Json string. Each has to be parsed on its own.
TEST(IAPController, ReceiptCarriesAPayloadTheAnalyticsBackEndCanRead) {
    PurchaseWorld world;
    ASSERT_TRUE(world.Initialize());
    ASSERT_TRUE(world.Buy("remove_ads"));
    const auto receipt = nlohmann::json::parse(world.iap->GetProduct("remove_ads")->GetReceipt()).get<SDK::Monetization::IAP::Receipt>();
    EXPECT_EQ(receipt.Store, "LocalStore");
    EXPECT_EQ(receipt.TransactionID, "LS.1");
    const auto payload = nlohmann::json::parse(receipt.Payload).get<SDK::Monetization::IAP::PayloadAndroid>();
    // The innermost layer names the product by its store-specific id, not by the catalogue id.
    EXPECT_EQ(nlohmann::json::parse(payload.Json)["productId"], "com.penstroke.remove_ads");
    EXPECT_FALSE(payload.Signature.empty());
}

// The listener runs inside RaiseError, so no frame is stepped before the check.
TEST(IAPController, OnErrorReachesItsListeners) {
    PurchaseWorld world;
    std::vector<std::string> errors;
    auto connection = world.iap->OnError.Connect([&](const std::string& error) { errors.push_back(error); });
    world.iap->RaiseError("billing broke");
    EXPECT_EQ(errors, std::vector<std::string>{"billing broke"});
}

// A type may be given by name or by number, as with 2 for a subscription, and counts as Consumable
// when absent. Left out are an entry without an id, an unknown type name, an unknown type number
// and an element that is no object, so three of the seven remain, in their order.
TEST(IAPController, CatalogueLeavesOutEntriesItCannotRead) {
    engine::Log::ClearCapture();
    const auto catalogue = SDK::Monetization::IAP::CatalogueFromSettings(nlohmann::json::parse(R"({"products": [
        {"id": "remove_ads", "type": "NonConsumable"}, {"id": "vip", "type": 2}, {"id": "coins"},
        {"type": "Consumable"}, {"id": "gift", "type": "Gift"}, {"id": "x", "type": 7}, 3]})"));
    ASSERT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue[0].type, engine::ProductType::NonConsumable);
    EXPECT_EQ(catalogue[1].type, engine::ProductType::Subscription);
    EXPECT_EQ(catalogue[2].type, engine::ProductType::Consumable);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "gift has an unknown type \"Gift\""));
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "an entry without an id is left out"));
    // If products is not an array, the result is an empty catalogue.
    EXPECT_TRUE(SDK::Monetization::IAP::CatalogueFromSettings(nlohmann::json::parse(R"({"products": 1})")).empty());
}

// Initializing the sample is enough to start the store and request a restore. The purchase
// controller and the product id must be set before that.
TEST(IAPSample, RestoresOnStartAndBuysTheNoAdsProduct) {
    PurchaseWorld world;
    world.StartAnalytics();
    auto* sample = world.engine().scene().CreateObject("Sample")->AddComponent<SDK::Monetization::IAP::IAPSample>();
    sample->iap = world.iap;
    sample->noAdsID = "remove_ads";
    sample->Initialize();
    ASSERT_TRUE(world.world().FramesUntil([&] { return world.Raised("restore True"); }));
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Info, "IAP restored: True"));
    EXPECT_FALSE(sample->IsPurchasedNoads());
    sample->PurchaseNoads();
    ASSERT_TRUE(world.world().FramesUntil([&] { return sample->IsPurchasedNoads(); }));
    EXPECT_TRUE(PurchaseWorld::Logged(LogLevel::Info, "IAP No ads purchase remove_ads success"));
    // A newly made sample has its own default id, which is why the test set one from the catalogue
    // above.
    EXPECT_EQ(SDK::Monetization::IAP::IAPSample().noAdsID, "no_ads");
}

// Applying the switch twice must leave a single symbol. The symbols are static state, so they are
// reset before and after to keep this test apart from others.
TEST(IAPController, ApplySDKTurnsThePurchaseSwitchOnOnce) {
    SDK::SDKController::ResetDefineSymbols();
    IAPController::ApplySDK(nlohmann::json::object());
    IAPController::ApplySDK(nlohmann::json::object());
    ASSERT_TRUE(SDK::SDKController::DefineSymbols().has_value());
    EXPECT_EQ(*SDK::SDKController::DefineSymbols(), std::vector<std::string>{"SDK_MONETIZATION_IAP"});
    SDK::SDKController::ResetDefineSymbols();
}

// With debug keys on, a purchasing error also reaches analytics as a custom key. Both start orders
// are tried, because the link has to be made whether analytics is already up or still starting
// when purchasing begins.
TEST(IAPController, WithDebugKeysErrorsBecomeAnAnalyticsCustomKey) {
    for (const bool analyticsFirst : {true, false}) {
        PurchaseWorld world(nlohmann::json{{"analytics", {{"DebugKeys", true}}}});
        world.StartAnalytics();
        auto* analytics = SDK::Analytics::AnalyticsController::Instance();
        ASSERT_NE(analytics, nullptr);
        if (analyticsFirst) {
            ASSERT_TRUE(world.world().FramesUntil([&] { return analytics->IsInitialized(); }));
        }
        world.iap->Initialize();
        // The error is raised only once both controllers are up, whichever was first.
        ASSERT_TRUE(world.world().FramesUntil([&] { return world.iap->IsInitialized() && analytics->IsInitialized(); }));
        world.iap->RaiseError("billing broke");
        world.world().Frames(2);
        bool keyed = false;
        for (const auto& event : world.engine().eventLog().Events()) {
            // The error text is searched for in the dumped parameters, so the check does not
            // depend on which member holds it.
            keyed |= event.kind == "custom_key" && event.name == "SDK Tools_IAP_OnError" &&
                     event.params.dump().find("billing broke") != std::string::npos;
        }
        EXPECT_TRUE(keyed) << "analytics up first: " << analyticsFirst;
    }
}
