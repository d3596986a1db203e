/*
 * Checks how the analytics router starts, queues, reports and reads its settings, by stepping an
 * engine world and reading back delivered events, captured log lines and custom keys. Most tests
 * share a fixture that creates the router without starting it: calls made before Up() meet a
 * router that must queue, warn or answer with defaults, and calls made after it reach the
 * back-ends. Up() waits for the router alone, so tests of remote values step further until the
 * fetch is done. Settings take effect when the component is created, so tests with other settings
 * pass them to the fixture's constructor or build their own world.
 */
#include "sdk/analytics/AnalyticsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "AnalyticsSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/analytics/CustomKeys.h"
#include "sdk/analytics/firebase/FirebaseController.h"
#include "sdk/analytics/gameanalytics/GAController.h"
#include "support/EngineWorld.h"
#include "support/LoopbackHttpServer.h"

using nlohmann::json;
using SDK::Analytics::AnalyticsController;
using SDK::Analytics::ParameterList;
using SDK::Analytics::ProgressionStatus;
using SDK::Analytics::RemoteConfig::RemoteConfigError;
using testsupport::AnalyticsSettings;
using testsupport::EngineWorld;

namespace {

// Compared with whole log lines, so it must match the router's text to the letter.
constexpr const char* kNotInitialized = "Analytics not initialized yet!";

class AnalyticsControllerTest : public ::testing::Test {
protected:
    // Settings come in through the constructor because the members below create the world and the
    // router from them before any constructor body runs. A derived fixture could not change them
    // later.
    explicit AnalyticsControllerTest(json settings = AnalyticsSettings()) : world(std::move(settings)) {}

    // Starts the router and steps until it is up. Events queued earlier have been handed on by the
    // time this returns, so tests look at the results at once. A failed ASSERT leaves only this
    // helper, not the test.
    void Up() {
        router->Initialize();
        ASSERT_TRUE(world.StepUntil([&] { return router->IsInitialized(); }));
    }
    // Names from the analytics service only; design and progression events go to another service
    // and are read separately.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : world.Delivered("analytics", "event")) names.push_back(e.name);
        return names;
    }
    // Counts lines whose level and whole text both match; tests that know only a part of the text
    // use Log::Contains.
    static int Lines(engine::LogLevel level, const std::string& text) {
        const auto& lines = engine::Log::Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogEntry& e) {
            return e.level == level && e.text == text;
        }));
    }
    static std::map<std::string, std::string> Keys() { return engine::Service<engine::CustomKeys>().All(); }

    EngineWorld world;
    // The order of these three members matters: each initializer uses the one before it. The
    // world's scene owns both the object and the router.
    engine::GameObject* object = world.engine().scene().CreateObject("Analytics");
    AnalyticsController* router = object->AddComponent<AnalyticsController>();
};

TEST_F(AnalyticsControllerTest, EarlyEventsArriveInOrderRightAfterOnInitialize) {
    // A count the log cannot reach here, so the 0 expected below proves that the listener ran.
    std::size_t deliveredAtInitialize = 99;
    router->OnInitialize.AddListener([&] { deliveredAtInitialize = EventNames().size(); });
    router->ReportEvent("install_app");
    router->ReportEvent("level_start", ParameterList{{"level_number", int32_t{1}}});
    router->ReportEvent("start_app");
    EXPECT_EQ(router->DelayedEvents().size(), 3u);
    Up();
    // Nothing had been delivered when OnInitialize fired: listeners run first and the queue is
    // emptied after them, in the order of the calls.
    EXPECT_EQ(deliveredAtInitialize, 0u);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"install_app", "level_start", "start_app"}));
    EXPECT_TRUE(router->DelayedEvents().empty());
    EXPECT_EQ(Lines(engine::LogLevel::Warning, kNotInitialized), 0);
    EXPECT_EQ(AnalyticsController::Instance(), router);
}

// With the queue off, an early event costs one warning and is gone; starting the router later does
// not bring it back.
TEST_F(AnalyticsControllerTest, WithoutQueueingEachEarlyEventIsWarnedAboutAndLost) {
    router->handleEventsBeforeInitialization = false;
    for (const char* key : {"install_app", "level_start", "start_app"}) router->ReportEvent(key);
    EXPECT_EQ(Lines(engine::LogLevel::Warning, kNotInitialized), 3);
    Up();
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(AnalyticsControllerTest, EachReportIsLoggedWithItsParameters) {
    Up();
    router->ReportEvent("level_start", ParameterList{{"level_number", int32_t{1}}, {"level_name", std::string("L1")}});
    router->ReportEvent("start_app");
    // An empty parameter list is printed like no list at all, without the brackets.
    router->ReportEvent("empty_map", ParameterList{});
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Report event: level_start (  level_number = 1  level_name = L1  )"), 1);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Report event: start_app"), 1);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Report event: empty_map"), 1);
}

TEST_F(AnalyticsControllerTest, TheAnalyticsServiceGetsIntegersAndBooleansAsTextAndFloatsAsNumbers) {
    Up();
    router->ReportEvent("reward_hint", ParameterList{{"level_number", int32_t{5}}, {"time", 12.5}, {"reward", true},
                                                     {"skipped", false}});
    const auto events = world.Delivered("analytics", "event");
    ASSERT_EQ(events.size(), 1u);
    // The integer 5 arrives as "5" and true as "True" with a capital, while 12.5 stays a number.
    // Comparing the JSON whole catches a change of type as well as of value.
    EXPECT_EQ(events[0].params, json({{"level_number", "5"}, {"time", 12.5}, {"reward", "True"}, {"skipped", "False"}}));
}

TEST_F(AnalyticsControllerTest, TheReservedRevenueKeysAreRefusedToTheGameWhileEitherAutoReportIsOn) {
    // The rows separate the rule's parts: ad_impression is refused with only the purchase switch
    // on and iap_revenue with only the ad switch on, so either switch guards both kinds. With both
    // off ads_revenue passes, and ad1_revenue is not reserved at all.
    const struct {
        bool ad;
        bool iap;
        const char* key;
        bool refused;
    } cases[] = {
        {true, true, "ad_impression", true},  {false, true, "ad_impression", true}, {true, false, "iap_revenue", true},
        {true, true, "app_revenue", true},    {false, false, "ads_revenue", false}, {true, true, "ad1_revenue", false},
    };
    Up();
    for (const auto& c : cases) {
        // Switched on a router that is already up, so the switches must be looked at on each
        // report and not only at the start.
        router->autoReportAdRevenue = c.ad;
        router->autoReportIAPRevenue = c.iap;
        engine::Log::ClearCapture();
        // Delivered events pile up across the rows, so each row compares against the count before
        // its own report.
        const std::size_t before = EventNames().size();
        router->ReportEvent(c.key);
        const std::string warning = std::string("Analytics Prevent duplicate ") + c.key + " with auto report enabled!";
        EXPECT_EQ(Lines(engine::LogLevel::Warning, warning), c.refused ? 1 : 0) << c.key;
        EXPECT_EQ(EventNames().size() - before, c.refused ? 0u : 1u) << c.key;
        router->ReportAutoEvent(c.key);  // the automatic report of the same key always passes
        EXPECT_EQ(EventNames().back(), c.key);
    }
}

// Both calls use the same key and both wait in the queue. One event and one warning come out: the
// automatic report passes and the game's is refused, so the queue must remember which was which.
TEST_F(AnalyticsControllerTest, AQueuedEventKeepsWhetherItWasAutomatic) {
    router->ReportAutoEvent("ads_revenue", ParameterList{{"value", 0.01}});
    router->ReportEvent("ads_revenue");
    Up();
    EXPECT_EQ(EventNames(), std::vector<std::string>{"ads_revenue"});
    EXPECT_EQ(Lines(engine::LogLevel::Warning, "Analytics Prevent duplicate ads_revenue with auto report enabled!"), 1);
}

// With room for two, the third event pushes out "first", and the other two keep their order.
TEST_F(AnalyticsControllerTest, TheQueueIsBoundedAndDropsTheOldestWithAWarning) {
    router->delayedEventsLimit = 2;
    for (const char* key : {"first", "second", "third"}) router->ReportEvent(key);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "dropped the oldest, first"));
    Up();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"second", "third"}));
}

// Unlike an event, an early custom key is not kept: after the start it is still absent, and only
// the second call sets it.
TEST_F(AnalyticsControllerTest, ACustomKeyBeforeStartUpIsWarnedAboutAndNotQueued) {
    router->SetCustomKey("game_session", "1", true);
    EXPECT_EQ(Lines(engine::LogLevel::Warning, kNotInitialized), 1);
    Up();
    EXPECT_FALSE(Keys().contains("game_session"));
    router->SetCustomKey("game_session", "2", true);
    EXPECT_EQ(Keys().at("game_session"), "2");
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Firebase set custom key (game_session = 2)"), 1);
}

// Events for both services wait in one queue, three entries in all, and on start-up each goes to
// its own service: one event, one design and one progression.
TEST_F(AnalyticsControllerTest, DesignEventsBeforeTheGameplayBackEndWaitInTheQueue) {
    router->ReportDesignEvent("install_app");
    router->ReportProgressionEvent(ProgressionStatus::Start, "number_list_0", "level_mode_regular", "L1");
    router->ReportEvent("start_app");
    EXPECT_EQ(router->DelayedEvents().size(), 3u);
    Up();
    EXPECT_TRUE(router->DelayedEvents().empty());
    EXPECT_EQ(EventNames(), std::vector<std::string>{"start_app"});
    const auto designs = world.Delivered("gameplay-analytics", "design");
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(designs[0].name, "install_app");
    const auto progressions = world.Delivered("gameplay-analytics", "progression");
    ASSERT_EQ(progressions.size(), 1u);
    EXPECT_EQ(progressions[0].params["progression3"], "L1");

    // A second router that is never started, with its queue off. The single warning is its own,
    // since the first router queued its early calls without one.
    AnalyticsController* quiet = world.engine().scene().CreateObject("Quiet")->AddComponent<AnalyticsController>();
    quiet->handleEventsBeforeInitialization = false;
    quiet->ReportDesignEvent("terms_accepted");
    EXPECT_EQ(Lines(engine::LogLevel::Warning, kNotInitialized), 1);
    EXPECT_TRUE(quiet->DelayedEvents().empty());
}

// Each form reaches the gameplay back-end's form of the same arguments, whether it waited in the queue or
// came once the back-end was up.
TEST_F(AnalyticsControllerTest, EveryProgressionFormReachesTheBackEndWithItsArguments) {
    router->ReportProgressionEvent(ProgressionStatus::Start, "w1");
    // A number as the last argument is a score, while a text, as in the next call, is the next
    // progression level.
    router->ReportProgressionEvent(ProgressionStatus::Complete, "w1", 15);
    router->ReportProgressionEvent(ProgressionStatus::Fail, "w1", "l2");
    Up();
    router->ReportProgressionEvent(ProgressionStatus::Start, "w1", "l2", 7);
    router->ReportProgressionEvent(ProgressionStatus::Complete, "w1", "l2", "l3");
    router->ReportProgressionEvent(ProgressionStatus::Fail, "w1", "l2", "l3", 0);
    // Listed in the order of the calls, three queued and three direct. The status is 1 for Start,
    // 2 for Complete and 3 for Fail. Forms without a score have no score field, while a score of 0
    // in the last one is still sent.
    const json expected[] = {
        {{"status", 1}, {"progression1", "w1"}},
        {{"status", 2}, {"progression1", "w1"}, {"score", 15}},
        {{"status", 3}, {"progression1", "w1"}, {"progression2", "l2"}},
        {{"status", 1}, {"progression1", "w1"}, {"progression2", "l2"}, {"score", 7}},
        {{"status", 2}, {"progression1", "w1"}, {"progression2", "l2"}, {"progression3", "l3"}},
        {{"status", 3}, {"progression1", "w1"}, {"progression2", "l2"}, {"progression3", "l3"}, {"score", 0}},
    };
    const auto sent = world.Delivered("gameplay-analytics", "progression");
    // An ASSERT, because the loop below indexes the expected array by the number sent and would
    // run past its end if more arrived.
    ASSERT_EQ(sent.size(), std::size(expected));
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].params, expected[i]) << i;
}

TEST_F(AnalyticsControllerTest, ASecondInitializeReusesTheBackEndsAndTheirSubscriptions) {
    int fetched = 0;
    router->OnFetchRemoteConfig.AddListener([&] { ++fetched; });
    router->Initialize();
    router->Initialize();  // while starting: starts over
    Up();
    router->Initialize();  // once up: nothing more
    ASSERT_TRUE(world.StepUntil([&] { return router->IsFetchedRemoteConfig(); }));
    // A few more frames give a second fetch event, left by the repeated Initialize, the chance to
    // show up before the count is checked.
    world.Frames(5);
    EXPECT_EQ(fetched, 1);
    // The argument is a null pointer used only for its type: decltype(kind) names the pointer to
    // cast to, and each component for which the cast succeeds adds one.
    const auto count = [&](auto* kind) {
        int n = 0;
        for (const auto& component : object->components()) n += dynamic_cast<decltype(kind)>(component.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(count(static_cast<SDK::Analytics::Controllers::FirebaseController*>(nullptr)), 1);
    EXPECT_EQ(count(static_cast<SDK::Analytics::Controllers::GAController*>(nullptr)), 1);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Firebase initialized"), 1);
}

TEST_F(AnalyticsControllerTest, TheDebugKeysComeAtTheEndOfTheStartUp) {
    router->DebugKeys = true;
    // Set apart from the ad switch so that the two keys must read "True" and "False"; equal
    // switches would hide a mix-up.
    router->autoReportIAPRevenue = false;
    Up();
    // No advertising or purchase controller handed over: nothing is waited for.
    ASSERT_TRUE(world.StepUntil([&] { return Keys().contains("SDK Tools_IAP_AutoReportRevenue"); }));
    // The debug keys come after the router reports itself up, hence the further stepping above.
    // The text checked here is that of the error for something that failed to start in time.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "is not up after"));
    EXPECT_EQ(Keys().at("SDK Tools_Version"), "1.0.7");
    EXPECT_EQ(Keys().at("SDK Tools_ADS_AutoReportRevenue"), "True");
    EXPECT_EQ(Keys().at("SDK Tools_IAP_AutoReportRevenue"), "False");
}

// ---- remote configuration ----

TEST_F(AnalyticsControllerTest, TypedReadsCheckTheDeclaredTypeAndAnswerTheDefaultUntilTheServiceHasIt) {
    // The declared default answers even before Initialize, so the game can read values at any
    // time.
    EXPECT_EQ(router->GetRemoteConfigValue<int>("b"), 3);  // before any start-up
    EXPECT_TRUE(router->GetRemoteConfigValue<bool>("a"));
    try {
        router->GetRemoteConfigValue<bool>("b");
        // Reached only if the read did not throw; the same holds for the undeclared key below.
        ADD_FAILURE() << "a boolean read of an integer default";
    } catch (const RemoteConfigError& error) {
        EXPECT_STREQ(error.what(), "Remote value with key: b has type Int32!");
    }
    try {
        router->GetRemoteConfigValue<std::string>("nope");
        ADD_FAILURE() << "a read of an undeclared key";
    } catch (const RemoteConfigError& error) {
        EXPECT_STREQ(error.what(), "Remote value with key: nope not defined!");
    }
    // An undeclared key is logged as a warning as well as thrown.
    EXPECT_EQ(Lines(engine::LogLevel::Warning, "Analytics Remote config value nope not exist!"), 1);
    // The entry itself holds its value as text, so the boolean reads "true" here and not "True".
    EXPECT_EQ(router->GetRemoteConfigValueByKey("a")->value, "true");
}

// Declarations that test the parsing: a negative number, a fraction without its leading zero, a
// number above the 32-bit range (4294967301 is 2^32 + 5, which would be cut down to 5), a key
// declared twice and an entry that is not an object. The second block holds the remote values for
// the two that should serve.
class AnalyticsWithDeclaredDefaults : public AnalyticsControllerTest {
protected:
    AnalyticsWithDeclaredDefaults()
        : AnalyticsControllerTest(AnalyticsSettings({{"remoteConfigDefaults",
                                             {{{"key", "minus"}, {"value", "-1"}},
                                              {{"key", "half"}, {"value", ".5"}},
                                              {{"key", "big"}, {"value", "4294967301"}},
                                              {{"key", "minus"}, {"value", "2"}},
                                              {"not an entry"}}}},
                                           {{"values", {{"minus", "remote"}, {"half", 0.75}}}})) {}
};

TEST_F(AnalyticsWithDeclaredDefaults, BadDeclarationsAreLeftOutAndTheOthersServe) {
    // Logged before Up(), so the shape of the entries is checked when the component is created;
    // the values and repeated keys are reported during the start-up.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "remoteConfigDefaults holds an entry without texts"));
    Up();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Analytics Remote config default skipped"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Analytics Remote config key minus is declared twice"));
    // Only two declarations remain: big is left out, minus keeps its first value and not the later
    // 2, and .5 is printed as 0.5.
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Analytics Remote config defaults:\n\n -1 minus:-1\n 0.5 half:0.5"), 1);
    ASSERT_TRUE(world.StepUntil([&] { return router->IsFetchedRemoteConfig(); }));
    // After the fetch the remote values win over the declared -1 and 0.5.
    EXPECT_EQ(router->GetRemoteConfigValue<std::string>("minus"), "remote");
    EXPECT_EQ(router->GetRemoteConfigValue<double>("half"), 0.75);
    // A default that was skipped counts as undeclared, so the read throws and does not return a
    // shortened number.
    EXPECT_THROW(router->GetRemoteConfigValue<int>("big"), RemoteConfigError);
}

// A fetch from a loopback server: the document, or a failure of each kind.
class AnalyticsFetchingRemoteValues : public ::testing::Test {
protected:
    // Results are copied out because the world and its router are gone once Start returns.
    struct Run {
        int fetched = 0;
        int b = 0;
        std::string summary;
    };
    // Starts a router on a fresh engine whose remote config comes from that address.
    Run Start(const std::string& url) {
        // The one-second timeout is what makes the stalled route below fail.
        EngineWorld world(AnalyticsSettings({}, {{"url", url}, {"timeoutSeconds", 1}}));
        auto* router = world.engine().scene().CreateObject("Analytics")->AddComponent<AnalyticsController>();
        Run run;
        router->OnFetchRemoteConfig.AddListener([&] { ++run.fetched; });
        router->Initialize();
        // Ends on either outcome, so a failed fetch does not step on to the bound. EXPECT is used
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(world.StepUntil([&] {
            return router->IsFetchedRemoteConfig() ||
                   engine::Log::Contains(engine::LogLevel::Warning, "Remote config fetch failed");
        }));
        world.Frames(3);
        run.b = router->GetRemoteConfigValue<int>("b");
        const auto keys = engine::Service<engine::CustomKeys>().All();
        // An empty summary stands for a key that was never set.
        run.summary = keys.contains("remote_config") ? keys.at("remote_config") : "";
        return run;
    }

    testsupport::LoopbackHttpServer server;
};

TEST_F(AnalyticsFetchingRemoteValues, AFetchedDocumentIsActivatedAndTheDefaultsAreSummarised) {
    server.SetRoute("/remote.json", {.body = R"({"b": 8})"});
    const Run run = Start(server.Url("/remote.json"));
    EXPECT_EQ(run.fetched, 1);
    EXPECT_EQ(run.b, 8);
    // The summary lists the declared defaults, so b shows 3 although reads already answer the
    // fetched 8.
    EXPECT_EQ(run.summary, "a: True,b: 3");
}

TEST_F(AnalyticsFetchingRemoteValues, AFailedFetchLeavesTheDefaultsServing) {
    // The body is a good document, so only the status can make this fetch fail; if it were used, b
    // would read 8 and not 3.
    server.SetRoute("/error.json", {.status = 500, .body = R"({"b": 8})"});
    // Answers after 3 s, past the 1 s timeout, again with a document that would otherwise be
    // accepted.
    server.SetRoute("/stalled.json", {.body = R"({"b": 8})", .delayMs = 3000});
    // An object with a trailing comma, which strict JSON forbids: the transfer succeeds and the
    // parsing fails.
    std::ifstream malformed(std::filesystem::path(PENSTROKE_TESTDATA) / "JSONTestSuite" / "test_parsing" /
                            "n_object_trailing_comma.json");
    server.SetRoute("/malformed.json", {.body = std::string(std::istreambuf_iterator<char>(malformed), {})});
    // Nothing listens on this port, so the connection itself is refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/remote.json";
    for (const std::string& url : {server.Url("/error.json"), refused, server.Url("/stalled.json"), server.Url("/malformed.json")}) {
        const Run run = Start(url);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Remote config fetch failed")) << url;
        EXPECT_EQ(run.fetched, 0) << url;
        EXPECT_EQ(run.b, 3) << url;
        // After a failed fetch the summary key is not written at all, unlike after a successful
        // one.
        EXPECT_EQ(run.summary, "") << url;
    }
}

// The third block reports a dependency status of 2, with which the Firebase back-end does not come
// up.
class AnalyticsWithoutDependencies : public AnalyticsControllerTest {
protected:
    AnalyticsWithoutDependencies() : AnalyticsControllerTest(AnalyticsSettings({}, {}, {{"dependencyStatus", 2}})) {}
};

TEST_F(AnalyticsWithoutDependencies, TheRouterGoesOnWithoutTheBackEndAfterItsTimeOut) {
    router->ReportEvent("install_app");
    // Up() still succeeds: the router waits 0.5 s for the back-end, logs the error and goes on
    // without it.
    Up();
    EXPECT_EQ(Lines(engine::LogLevel::Warning, "Dependency error: 2"), 1);
    EXPECT_EQ(Lines(engine::LogLevel::Error, "Analytics FirebaseController is not up after 0.5 s; going on without it"), 1);
    // The queued event is still processed and logged, so this line alone does not prove that a
    // service received it.
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Report event: install_app"), 1);
    EXPECT_TRUE(EventNames().empty());  // the back-end never came up, so nothing reached its service
    EXPECT_EQ(router->GetRemoteConfigValue<int>("b"), 3);
}

TEST(AnalyticsControllerSettings, WrongTypesAndRangesKeepTheDefaultsWithAWarning) {
    // Three bad settings next to two good ones: a text for a switch, a negative time and a limit
    // of zero. The bad ones fall back to false, 30 s and 1000, and the good ones still take
    // effect.
    EngineWorld world(AnalyticsSettings({{"DebugKeys", "yes"}, {"startupTimeoutSeconds", -1}, {"delayedEventsLimit", 0},
                                {"appsFlyerDevKey", "dev-key"}, {"enableCustomGameAnalytics", true}}));
    // The router is not started, since its settings are already in its fields once the component
    // exists.
    const auto* router = world.engine().scene().CreateObject("Analytics")->AddComponent<AnalyticsController>();
    EXPECT_FALSE(router->DebugKeys);
    EXPECT_EQ(router->startupTimeoutSeconds, 30.0f);
    EXPECT_EQ(router->delayedEventsLimit, 1000);
    EXPECT_EQ(router->AppsFlyerDevKey(), "dev-key");
    EXPECT_TRUE(router->enableCustomGameAnalytics);
    EXPECT_EQ(router->RemoteConfigDefaults().size(), 2u);
    // Each warning names the path of its setting, so a bad value can be found from the log.
    for (const char* name : {"DebugKeys", "startupTimeoutSeconds", "delayedEventsLimit"}) {
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, std::string("/analytics/") + name)) << name;
    }
}

// Each switch turned the other way round alone changes the field of its name and no other.
TEST(AnalyticsControllerSettings, EachSwitchReachesTheFieldOfItsName) {
    using Field = bool (*)(const AnalyticsController&);
// A setting and the field of the same name.
#define SAME_NAME(field) {#field, [](const AnalyticsController& r) { return r.field; }}
    // The macro makes the setting's name and the field read from one word, so the two cannot drift
    // apart. The last two switches have getters and are written out. The lambdas capture nothing,
    // which lets them convert to the plain function pointer.
    const std::pair<const char*, Field> switches[] = {
        SAME_NAME(DebugKeys), SAME_NAME(handleEventsBeforeInitialization), SAME_NAME(firebase), SAME_NAME(facebook),
        SAME_NAME(appMetrica), SAME_NAME(appsFlyer), SAME_NAME(gameAnalytics), SAME_NAME(gameAnalytics_ilrd),
        SAME_NAME(velmora), SAME_NAME(autoReportAdRevenue), SAME_NAME(autoReportIAPRevenue),
        SAME_NAME(enableCustomGameAnalytics),
        {"appsFlyerIsDebug", [](const AnalyticsController& r) { return r.AppsFlyerIsDebug(); }},
        {"appsFlyerGetConversionData", [](const AnalyticsController& r) { return r.AppsFlyerGetConversionData(); }},
    };
#undef SAME_NAME
    // Defaults are read from a router with untouched settings and not written down here, so a
    // changed default needs no change in this test.
    std::map<std::string, bool> defaults;
    {
        EngineWorld world(AnalyticsSettings());
        const auto* router = world.engine().scene().CreateObject("Analytics")->AddComponent<AnalyticsController>();
        for (const auto& [name, field] : switches) defaults[name] = field(*router);
    }
    // A fresh world for each of the 14 switches, and in each all 14 fields are read, so a setting
    // wired to the wrong field shows up twice: its own field did not change and another one did.
    for (const auto& [flipped, unused] : switches) {
        EngineWorld world(AnalyticsSettings({{flipped, !defaults[flipped]}}));
        const auto* router = world.engine().scene().CreateObject("Analytics")->AddComponent<AnalyticsController>();
        for (const auto& [name, field] : switches) {
            // Two booleans compared with != act as an exclusive or: the expected value is the
            // default, inverted only for the flipped switch. A default of true gives false for its
            // own name and stays true for the others. The name is wrapped in a string so that the
            // texts are compared and not the pointers.
            EXPECT_EQ(field(*router), defaults[name] != (name == std::string(flipped))) << flipped << " set, " << name;
        }
    }
}

TEST(AnalyticsControllerSettings, TextsAndLimitsReachTheirFields) {
    // Each text is different, so two swapped fields would change the joined result below.
    EngineWorld world(AnalyticsSettings({{"appsFlyerDevKey", "dev"}, {"appsFlyerAppID", "app"},
                                         {"appsFlyerUWPAppID", "uwp"}, {"appsFlyerMacOSAppID", "mac"},
                                         {"startupTimeoutSeconds", 2.5}, {"delayedEventsLimit", 7}}));
    const auto* router = world.engine().scene().CreateObject("Analytics")->AddComponent<AnalyticsController>();
    EXPECT_EQ(router->AppsFlyerDevKey() + "," + router->AppsFlyerAppID() + "," + router->AppsFlyerUWPAppID() + "," +
                  router->AppsFlyerMacOSAppID(),
              "dev,app,uwp,mac");
    // 2.5 would lose its half if the setting were read as an integer, and it is exact in a float,
    // so the plain comparison holds.
    EXPECT_EQ(router->startupTimeoutSeconds, 2.5f);
    EXPECT_EQ(router->delayedEventsLimit, 7);
    // Good settings must pass without a warning that names any path under /analytics/.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "/analytics/"));
}

}  // namespace
