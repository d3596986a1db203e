/*
 * Drives the attribution controller against a local service whose answers each test chooses.
 * StartGame builds the service, the engine and the controller; Initialize starts the library, and
 * Frames moves game time on until the delayed answers arrive. Results are read back from the
 * engine's event log, where each callback leaves an entry named by its tag, and from the captured
 * log lines. The last test checks the parsing of callback data without a game.
 */
#include "sdk/analytics/appsflyer/AppsFlyerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/attribution/Attribution.h"
#include "platform/services/eventlog/EventLog.h"
#include "support/JsonSuite.h"
#include "support/TempFolder.h"

using engine::LocalAttributionService;
using nlohmann::json;
using SDK::Analytics::Controllers::AppsFlyerController;

namespace {

class AppsFlyerControllerTest : public ::testing::Test {
protected:
    AppsFlyerControllerTest() { StartGame({}); }

    // Can be called again within a test to start over with other answers. The old engine goes
    // first because it was given a reference to the old service, and the capture is cleared after
    // that so nothing logged during its teardown remains. The latency is overwritten with 0.1 s
    // whatever the caller passed. The service is registered before the controller component is
    // added.
    void StartGame(LocalAttributionService::Behaviour behaviour) {
        appsFlyer = nullptr;
        game.reset();
        engine::Log::ClearCapture();
        behaviour.latencySeconds = 0.1f;
        attribution = std::make_unique<LocalAttributionService>(std::move(behaviour));
        game = std::make_unique<engine::Engine>(engine::EngineOptions{folder.path()});
        game->services().Use<engine::AttributionClient>(*attribution);
        appsFlyer = game->scene().CreateObject("Analytics")->AddComponent<AppsFlyerController>();
    }
    // Time moves only in steps of 1/60 s: 10 frames are about 0.17 s, past the 0.1 s latency, and
    // 30 frames are 0.5 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame(1 / 60.f);
    }
    std::vector<engine::DeliveredEvent> Sent(const std::string& kind) const {
        std::vector<engine::DeliveredEvent> sent;
        for (auto& e : game->eventLog().Events()) {
            if (e.service == "attribution" && e.kind == kind) sent.push_back(e);
        }
        return sent;
    }
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (const auto& e : Sent("log")) tags.push_back(e.name);
        return tags;
    }

    // Members are destroyed in reverse order, so the engine goes before the service it refers to
    // and before the folder it was given.
    testsupport::TempFolder folder;
    std::unique_ptr<LocalAttributionService> attribution;
    std::unique_ptr<engine::Engine> game;
    AppsFlyerController* appsFlyer = nullptr;
};

TEST_F(AppsFlyerControllerTest, StartsTheLibraryWithTheSettingsAndLogsTheConversionData) {
    appsFlyer->Initialize("devkey-1234abcd", "com.penstroke.game", "uwp-id", "mac-id", true, true);
    EXPECT_EQ(appsFlyer->devKey(), "devkey-1234abcd");
    EXPECT_EQ(appsFlyer->appID(), "com.penstroke.game");
    EXPECT_EQ(appsFlyer->UWPAppID(), "uwp-id");
    EXPECT_EQ(appsFlyer->macOSAppID(), "mac-id");
    EXPECT_TRUE(appsFlyer->isDebug());
    EXPECT_TRUE(appsFlyer->getConversionData());
    EXPECT_TRUE(attribution->DebugMode());
    EXPECT_TRUE(attribution->Started());
    // The listener flag follows the last Initialize argument, and the masked key keeps just its
    // last four characters.
    const auto init = Sent("init");
    ASSERT_EQ(init.size(), 1u);
    // Only the library's own ids go to it; the dev key is never written out whole.
    EXPECT_EQ(init[0].params, (json{{"devKey", "***********abcd"}, {"appId", "com.penstroke.game"}, {"listener", true}}));
    EXPECT_TRUE(Tags().empty());  // never inside the call

    Frames(10);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"didReceiveConversionData"}));
    // Comparing parsed documents keeps spacing and key order in the logged text from mattering.
    EXPECT_EQ(json::parse(Sent("log")[0].params["text"].get<std::string>()), attribution->behaviour.conversionData);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Attribution didReceiveConversionData: "));
}

TEST_F(AppsFlyerControllerTest, WithoutConversionDataThereIsNoListenerAndNoCallback) {
    // A link is waiting to be reported, so the silence below comes from the missing listener and
    // not from a lack of data.
    StartGame({.appOpenAttribution = {{"deep_link", "penstroke://level/5"}}});
    appsFlyer->Initialize("devkey-1234abcd", "com.penstroke.game", "", "", false, false);
    Frames(30);
    EXPECT_EQ(Sent("init").at(0).params["listener"], false);
    EXPECT_FALSE(attribution->DebugMode());
    EXPECT_TRUE(Tags().empty());
}

TEST_F(AppsFlyerControllerTest, EachAnswerHasItsTag) {
    struct Case {
        LocalAttributionService::Behaviour behaviour;
        std::vector<std::string> tags;
    };
    // The conversion answer comes first and the app-open answer second. Each can succeed or fail
    // on its own, and with neither a link nor a link error set, as in the first row, there is no
    // second tag.
    const Case cases[] = {
        {{.conversionDataError = "network down"}, {"didReceiveConversionDataWithError"}},
        {{.appOpenAttribution = {{"deep_link", "penstroke://level/5"}}},
         {"didReceiveConversionData", "onAppOpenAttribution"}},
        {{.conversionDataError = "timeout", .appOpenAttributionError = "no link"},
         {"didReceiveConversionDataWithError", "onAppOpenAttributionFailure"}},
    };
    for (const Case& c : cases) {
        StartGame(c.behaviour);
        appsFlyer->Initialize("devkey-1234abcd", "com.penstroke.game", "", "", false, true);
        Frames(10);
        EXPECT_EQ(Tags(), c.tags);
    }
}

TEST_F(AppsFlyerControllerTest, AnEmptyDevKeyLeavesTheLibraryOffWithOneInformationLine) {
    // Drops what the fixture's own start logged, since the lines are counted below.
    engine::Log::ClearCapture();
    appsFlyer->Initialize("", "com.penstroke.game", "", "", false, true);
    Frames(10);
    EXPECT_FALSE(attribution->Started());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Attribution: no dev key"));
    const auto lines = engine::Log::Captured();
    EXPECT_EQ(std::ranges::count_if(lines, [](const engine::LogEntry& line) { return line.text.starts_with("Attribution"); }), 1);
    // This looks at every captured line, not just those starting with Attribution, so a warning
    // from elsewhere fails the test too.
    EXPECT_FALSE(std::ranges::any_of(lines, [](const engine::LogEntry& line) { return line.level == engine::LogLevel::Warning; }));
    EXPECT_TRUE(Tags().empty());
}

TEST_F(AppsFlyerControllerTest, StartingWithoutAnyInitialisationStillWarns) {
    engine::Log::ClearCapture();
    // Calls the service directly, past the controller, so the warning is the service's own.
    attribution->StartSDK();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Attribution: StartSDK without a successful InitSDK"));
}

TEST(AttributionCallbackData, IsAMapOrNothing) {
    EXPECT_EQ(engine::AttributionClient::CallbackDataToMap(R"({"af_status":"Organic"})"),
              (json{{"af_status", "Organic"}}));
    // An array is valid JSON but not a map, so it gives nothing, as does empty text.
    EXPECT_FALSE(engine::AttributionClient::CallbackDataToMap("[]"));
    EXPECT_FALSE(engine::AttributionClient::CallbackDataToMap(""));
    for (const auto& c : testsupport::JsonRejectCases()) {
        // Cleared for each case, or the error logged for an earlier text would satisfy the check
        // for a later one.
        engine::Log::ClearCapture();
        EXPECT_FALSE(engine::AttributionClient::CallbackDataToMap(c.text)) << c.name;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Malformed JSON in attribution callback data"))
            << c.name;
    }
}

}  // namespace
