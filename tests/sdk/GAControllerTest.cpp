/*
 * Checks the gameplay-analytics back-end against a local service whose recorded events can be read
 * back. The fixture builds an engine, registers the service, adds the controller and then an
 * advertising controller; a test starts the back-end, reports something and compares the logged
 * parameters with the expected JSON. StartGame can be called again within a test for a clean run,
 * which the table of custom-feature cases uses. The static helpers, cents conversion and receipt
 * parsing, are tested without an engine.
 */
#include "sdk/analytics/gameanalytics/GAController.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/gameplayanalytics/GameplayAnalytics.h"
#include "sdk/BuildSwitches.h"
#include "sdk/ads/AdsController.h"
#include "support/JsonSuite.h"
#include "support/TempFolder.h"

using engine::GameplayAnalyticsClient;
using nlohmann::json;
using SDK::Analytics::Decimal;
using SDK::Analytics::EventParameters;
using SDK::Analytics::ProgressionStatus;
using SDK::Analytics::ResourceFlowType;
using SDK::Analytics::Controllers::GAController;

namespace {

// Owns the local service and the engine that refers to it. The constructor stores the settings
// first, because StartGame builds the engine from them.
class GAControllerTest : public ::testing::Test {
protected:
    explicit GAControllerTest(json settings = json::object()) : settings_(std::move(settings)) { StartGame(); }

    // A fresh engine, service and back-end, as at a new start of the game.
    void StartGame() {
        // Captured lines outlive an engine, so they are dropped here to keep an earlier run from
        // satisfying a log check.
        engine::Log::ClearCapture();
        // The component belongs to the scene of the old engine, so the pointer is cleared before
        // that engine goes.
        ga = nullptr;
        // The old engine must go before the library is replaced, because it was given a reference
        // to that library.
        game.reset();
        library = std::make_unique<engine::LocalGameplayAnalytics>(
            engine::LocalGameplayAnalytics::Behaviour{.initLatencySeconds = 0.0f});
        game = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path(), settings_});
        // Registered before the component is created, so that the controller finds this client and
        // not another one.
        game->services().Use<GameplayAnalyticsClient>(*library);
        ga = game->scene().CreateObject("Analytics")->AddComponent<GAController>();
        // The back-end listens to the advertising controller once there is one.
        game->scene().CreateObject("SDK")->AddComponent<SDK::Monetization::Ads::AdsController>()->Initialize();
        // The new controller has no listeners yet, so the count restarts and the listener is
        // attached again at each start.
        initializeRaised = 0;
        ga->OnInitialize.AddListener([this] { ++initializeRaised; });
    }
    // Steps of a sixtieth of a second: 60 frames make about one second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame(1 / 60.f);
    }
    // Brings the back-end up for tests that only care about reporting. A failed ASSERT here leaves
    // this helper, not the calling test.
    void StartUp(bool customFeatures = false) {
        ga->Initialize(customFeatures);
        Frames(3);
        ASSERT_TRUE(ga->IsInitialized());
    }
    // Picks this service's events of one kind out of the shared event log, in sending order.
    std::vector<engine::DeliveredEvent> Sent(const std::string& kind) const {
        std::vector<engine::DeliveredEvent> sent;
        for (auto& e : game->eventLog().Events()) {
            if (e.service == "gameplay-analytics" && e.kind == kind) sent.push_back(e);
        }
        return sent;
    }

    testsupport::TempFolder folder;
    json settings_;
    // Declared before game so that it is destroyed after it: members go in reverse order, and the
    // engine still refers to the service until then.
    std::unique_ptr<engine::LocalGameplayAnalytics> library;
    std::unique_ptr<engine::Engine> game;
    GAController* ga = nullptr;
    int initializeRaised = 0;
};

// A second Initialize with the opposite flag must change nothing: there is no second service call
// or raise, and custom features stay on.
TEST_F(GAControllerTest, StartsTheServiceOnceAndRaisesOnInitializeWhenItIsUp) {
    EXPECT_TRUE(ga->addGAObject());
    ga->Initialize(true);
    EXPECT_FALSE(ga->IsInitialized());  // the service takes it up later, never inside the call
    EXPECT_EQ(library->InitializeCalls(), 1);
    Frames(3);
    EXPECT_TRUE(ga->IsInitialized());
    EXPECT_TRUE(ga->CustomFeaturesEnabled());
    EXPECT_EQ(initializeRaised, 1);
#if SDK_ANALYTICS_GAMEANALYTICS_ILRD
    // With the impression switch built in, one listener is registered for each impression network;
    // otherwise there is none.
    EXPECT_EQ(library->ImpressionListeners().size(), std::size_t(GameplayAnalyticsClient::kImpressionNetworks));
#else
    EXPECT_TRUE(library->ImpressionListeners().empty());
#endif

    ga->Initialize(false);  // already up: nothing changes
    Frames(3);
    EXPECT_EQ(library->InitializeCalls(), 1);
    EXPECT_TRUE(ga->CustomFeaturesEnabled());
    EXPECT_EQ(initializeRaised, 1);
}

// Shortens the start-up limit to one second so that the wait can end within a few frames.
class GAControllerTimeoutTest : public GAControllerTest {
protected:
    GAControllerTimeoutTest() : GAControllerTest({{"analytics", {{"startupTimeoutSeconds", 1.0}}}}) {}
};

TEST_F(GAControllerTimeoutTest, AServiceThatNeverComesUpEndsTheWaitWithAnErrorLine) {
    // Set after the fixture built the service and before Initialize, which is when the failure has
    // to be in place.
    library->behaviour.initFails = true;
    ga->Initialize(false);
    // 30 frames are half a second, short of the limit. The 40 that follow bring the total to 70
    // frames, about 1.17 seconds, which is past it.
    Frames(30);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "GA initialization timed out"));
    Frames(40);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "GA initialization timed out"));
    EXPECT_FALSE(ga->IsInitialized());
    EXPECT_EQ(initializeRaised, 0);
}

// Custom fields need both the feature switched on at start-up and parameters given by the caller;
// if either is missing, the event goes out without them.
TEST_F(GAControllerTest, DesignAndResourceFieldsGoOutOnlyWithCustomFeatures) {
    const EventParameters map = SDK::Analytics::ParameterList{{"level", 5}, {"name", std::string("L5")}};
    struct Case {
        bool customFeatures;
        EventParameters parameters;
        json expectedFields;  // null: no fields
    };
    const Case cases[] = {{false, std::nullopt, nullptr},
                          {false, map, nullptr},
                          {true, std::nullopt, nullptr},
                          {true, map, {{"level", 5}, {"name", "L5"}}},
                          {true, SDK::Analytics::ParameterList{}, json::object()}};
    for (const Case& c : cases) {
        // A fresh game for each case, since the feature flag is fixed once the back-end is up and
        // the event counts below must start from zero.
        StartGame();
        StartUp(c.customFeatures);
        ga->ReportDesignEvent("rate_us_skip", 2.5f, c.parameters);
        ga->ReportResourceEvent(ResourceFlowType::Sink, "coins", 3, "hint", "reveal", c.parameters);
        const auto design = Sent("design");
        const auto resource = Sent("resource");
        ASSERT_EQ(design.size(), 1u);
        ASSERT_EQ(resource.size(), 1u);
        EXPECT_EQ(design[0].name, "rate_us_skip");
        EXPECT_EQ(design[0].params["value"], 2.5);
        // A sink goes out as flow 2. The amount was passed as the integer 3 and arrives as a
        // floating-point value.
        EXPECT_EQ(resource[0].params["flow"], 2);
        EXPECT_EQ(resource[0].params["amount"], 3.0);
        EXPECT_EQ(resource[0].params["itemId"], "reveal");
        if (c.expectedFields.is_null()) {
            EXPECT_FALSE(design[0].params.contains("fields")) << design[0].params;
            EXPECT_FALSE(resource[0].params.contains("fields")) << resource[0].params;
        } else {
            EXPECT_EQ(design[0].params["fields"], c.expectedFields);
            EXPECT_EQ(design[0].params["mergeFields"], false);
            EXPECT_EQ(resource[0].params["fields"], c.expectedFields);
        }
    }
}

// Covers one to three progression levels, with and without a score. The statuses Undefined, Start,
// Complete and Fail go out as 0, 1, 2 and 3.
TEST_F(GAControllerTest, ProgressionFormsSendTheStatusByNumberAndTheScoreOnlyWhenGiven) {
    StartUp();
    ga->ReportProgressionEvent(ProgressionStatus::Start, "w1");
    ga->ReportProgressionEvent(ProgressionStatus::Complete, "w1", 15);
    ga->ReportProgressionEvent(ProgressionStatus::Fail, "w1", "l2");
    ga->ReportProgressionEvent(ProgressionStatus::Start, "w1", "l2", 7);
    ga->ReportProgressionEvent(ProgressionStatus::Complete, "number_list_0", "level_mode_regular", "L1");
    // A score of 0 is still a given score and must be sent, unlike the forms that have none.
    ga->ReportProgressionEvent(ProgressionStatus::Undefined, "w1", "l2", "l3", 0);
    const json expected[] = {
        {{"status", 1}, {"progression1", "w1"}},
        {{"status", 2}, {"progression1", "w1"}, {"score", 15}},
        {{"status", 3}, {"progression1", "w1"}, {"progression2", "l2"}},
        {{"status", 1}, {"progression1", "w1"}, {"progression2", "l2"}, {"score", 7}},
        {{"status", 2}, {"progression1", "number_list_0"}, {"progression2", "level_mode_regular"}, {"progression3", "L1"}},
        {{"status", 0}, {"progression1", "w1"}, {"progression2", "l2"}, {"progression3", "l3"}, {"score", 0}},
    };
    // The event is named after its status, while the parameters hold the number.
    const char* names[] = {"Start", "Complete", "Fail", "Start", "Complete", "Undefined"};
    const auto sent = Sent("progression");
    // Must be an ASSERT, because the loop below indexes expected and names by the number of sent
    // events.
    ASSERT_EQ(sent.size(), std::size(expected));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].name, names[i]) << i;
        EXPECT_EQ(sent[i].params, expected[i]) << i;
    }
}

TEST_F(GAControllerTest, AdAndErrorEventsGoOutAsTyped) {
    StartUp();
    ga->ReportAdEvent(GAController::AdAction::Clicked, GAController::AdType::Banner, "ApplovinMAX", "banner-unit");
    ga->ReportErrorEvent("Ad Banner no fill", GAController::ErrorSeverity::Warning);
    const auto ad = Sent("ad");
    ASSERT_EQ(ad.size(), 1u);
    EXPECT_EQ(ad[0].name, "Clicked");
    // The parentheses around the json value keep the preprocessor from splitting the macro
    // argument at the commas inside the braces.
    EXPECT_EQ(ad[0].params, (json{{"action", int(GAController::AdAction::Clicked)},
                                  {"adType", int(GAController::AdType::Banner)},
                                  {"network", "ApplovinMAX"},
                                  {"placement", "banner-unit"}}));
    const auto error = Sent("error");
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(error[0].params, (json{{"severity", int(GAController::ErrorSeverity::Warning)},
                                     {"message", "Ad Banner no fill"}}));
}

// The price goes through a float, is multiplied by 100 and loses its fraction. 4.99 is stored as
// about 4.98999977 and gives 498.99997, so 498; 19.99 lands on 1999 because floats near that size
// are too coarse to keep the difference. 1e40 exceeds the float range and gives the smallest
// int32_t, 1e-50 underflows to 0, and text that is no number counts as 0.
TEST(GAControllerCents, SinglePrecisionRoundedDown) {
    struct Case {
        const char* price;
        int32_t cents;
    };
    const Case cases[] = {{"4.99", 498},   {"19.99", 1999}, {"0.99", 99}, {"1", 100}, {"0", 0},
                          {"-0.5", -50},   {"1e40", std::numeric_limits<int32_t>::min()},
                          {"1e-50", 0},    {"five", 0},  {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(GAController::CentsOf(Decimal{c.price}), c.cents) << c.price;
}

// A receipt doubles the report: first an event with receipt and signature, then the same purchase
// without them. The second purchase has no receipt and adds one event, which makes three.
TEST_F(GAControllerTest, APurchaseWithAReceiptGivesTheVerifiedAndThePlainBusinessEvent) {
    StartUp();
    const std::string receipt = R"({"Store":"LocalStore","TransactionID":"t-1","Payload":"signed-payload"})";
    ga->ReportIAPRevenue(Decimal{"4.99"}, "EUR", "NonConsumable", "remove_ads", "shop", receipt);
    ga->ReportIAPRevenue(Decimal{"0.99"}, "USD", "Consumable", "coins", "shop", "");
    const auto sent = Sent("business");
    ASSERT_EQ(sent.size(), 3u);
    // The signature is the receipt's Payload member, and the receipt itself is passed on as
    // unchanged text.
    EXPECT_EQ(sent[0].params, (json{{"currency", "EUR"},
                                    {"amount", 498},
                                    {"itemType", "NonConsumable"},
                                    {"itemId", "remove_ads"},
                                    {"cartType", "shop"},
                                    {"receipt", receipt},
                                    {"signature", "signed-payload"}}));
    EXPECT_EQ(sent[1].params, (json{{"currency", "EUR"},
                                    {"amount", 498},
                                    {"itemType", "NonConsumable"},
                                    {"itemId", "remove_ads"},
                                    {"cartType", "shop"}}));
    EXPECT_EQ(sent[2].name, "coins");
    EXPECT_EQ(sent[2].params["amount"], 99);
    EXPECT_FALSE(sent[2].params.contains("receipt"));
}

// A receipt that cannot be parsed still gives both events. The first carries the raw text with an
// empty signature, and a warning names the product.
TEST_F(GAControllerTest, AnUnreadableReceiptStillGoesOutWithoutSignature) {
    StartUp();
    ga->ReportIAPRevenue(Decimal{"1.99"}, "EUR", "NonConsumable", "remove_ads", "shop", "not json");
    const auto sent = Sent("business");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].params["receipt"], "not json");
    EXPECT_EQ(sent[0].params["signature"], "");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "GA receipt of remove_ads is not a JSON object"));
}

// Unknown members are skipped, and a member of the wrong type reads as empty text instead of
// failing the whole parse.
TEST(GAControllerReceipt, ReadsItsMembersAndRefusesMalformedText) {
    const auto receipt = GAController::Receipt::FromJson(R"({"Store":"S","TransactionID":"T","Payload":"P","x":1})");
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->Store, "S");
    EXPECT_EQ(receipt->TransactionID, "T");
    EXPECT_EQ(receipt->Payload, "P");
    const auto payload = GAController::PayloadAndroid::FromJson(R"({"Json":"{}","Signature":7})");
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->Json, "{}");
    EXPECT_EQ(payload->Signature, "");  // not text
    // Valid JSON is not enough: an array or null at the top level is refused too.
    EXPECT_FALSE(GAController::Receipt::FromJson("[1]"));
    EXPECT_FALSE(GAController::Receipt::FromJson("null"));
    for (const auto& c : testsupport::JsonRejectCases()) {
        // Cleared for each text, so that an error line from an earlier case cannot satisfy the
        // check below.
        engine::Log::ClearCapture();
        EXPECT_FALSE(GAController::Receipt::FromJson(c.text)) << c.name;
        EXPECT_FALSE(GAController::PayloadAndroid::FromJson(c.text)) << c.name;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Malformed JSON in GA receipt")) << c.name;
    }
}

}  // namespace
