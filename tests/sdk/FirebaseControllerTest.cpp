/*
 * Drives the Firebase back-end on a simulated engine and checks what it sends, logs and raises.
 * The base fixture builds an engine world from JSON settings and puts the controller on an object
 * in its scene; the derived fixtures change only those settings, to serve remote values, a failing
 * fetch or a dependency error. Start-up is asynchronous, so a test calls Initialize, steps frames
 * until a condition holds, and then reads three places: the deliveries recorded by the world, the
 * captured log, and the crash-report custom keys. Listeners are attached before the start so that
 * no early raise is missed.
 */
#include "sdk/analytics/firebase/FirebaseController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/analytics/CustomKeys.h"
#include "support/EngineWorld.h"

using nlohmann::json;
using SDK::Analytics::Decimal;
using SDK::Analytics::EnumValue;
using SDK::Analytics::ParameterList;
using SDK::Analytics::Controllers::FirebaseController;
using SDK::Analytics::RemoteConfig::Defaults;

namespace {

// Builds the two settings sections the fixtures vary. The latency is written last, so it replaces
// any value the caller put in analyticsService.
json Service(json remoteConfig = json::object(), json analyticsService = json::object()) {
    analyticsService["latencySeconds"] = 0;
    return {{"analyticsService", analyticsService}, {"remoteConfig", remoteConfig}};
}

// Derived fixtures pass their settings through the constructor, because the engine is built from
// them before a test body runs.
class FirebaseControllerTest : public ::testing::Test {
protected:
    explicit FirebaseControllerTest(json settings = Service()) : world(std::move(settings)) {}

    // Initializes and steps frames until the controller is up. It uses EXPECT because googletest's
    // ASSERT macros need a function returning void.
    FirebaseController* Started(Defaults defaults = {}) {
        firebase->Initialize(std::move(defaults));
        EXPECT_TRUE(world.StepUntil([&] { return firebase->IsInitialized(); }));
        return firebase;
    }
    // Counts entries whose level and whole text match, so a test can prove that a line was written
    // exactly once.
    int Lines(engine::LogLevel level, const std::string& text) const {
        const auto& lines = engine::Log::Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogEntry& e) {
            return e.level == level && e.text == text;
        }));
    }

    // Must stay declared before firebase, whose initializer creates the component in this world's
    // scene.
    testsupport::EngineWorld world;
    FirebaseController* firebase = world.engine().scene().CreateObject("Analytics")->AddComponent<FirebaseController>();
};

// Initialize is called in three states: fresh, while initializing, and once up. Only the first
// call may have an effect.
TEST_F(FirebaseControllerTest, InitializesOnceTheDependencyCheckSucceedsAndOnlyOnce) {
    firebase->Initialize({});
    EXPECT_TRUE(firebase->IsInitializing());
    EXPECT_FALSE(firebase->IsInitialized());
    firebase->Initialize({});
    ASSERT_TRUE(world.StepUntil([&] { return firebase->IsInitialized(); }));
    firebase->Initialize({});
    // Extra frames give a wrongly repeated start the time to show up in the counts below.
    world.Frames(5);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Firebase initialized"), 1);
    EXPECT_EQ(world.Delivered("analytics", "collection").size(), 1u);
}

// Only the double stays a number on the wire. The integer and the decimal become text, booleans
// become "True" or "False", and an enum value goes by its name, so the 44 of EUR is not sent.
TEST_F(FirebaseControllerTest, EventParametersGoAsTypedOnTheWire) {
    Started();
    firebase->ReportEvent("level_end", ParameterList{{"level", int32_t{5}},
                                                     {"time", 12.5},
                                                     {"reward", true},
                                                     {"skipped", false},
                                                     {"price", Decimal{"0.99"}},
                                                     {"currency", EnumValue{"EUR", 44}},
                                                     {"name", std::string("L1")}});
    // Absent parameters and an empty list end up the same: an event with an empty object.
    firebase->ReportEvent("start_app", std::nullopt);
    firebase->ReportEvent("empty", ParameterList{});
    const auto events = world.Delivered("analytics", "event");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].params, json({{"level", "5"},
                                      {"time", 12.5},
                                      {"reward", "True"},
                                      {"skipped", "False"},
                                      {"price", "0.99"},
                                      {"currency", "EUR"},
                                      {"name", "L1"}}));
    EXPECT_EQ(events[1].params, json::object());
    EXPECT_EQ(events[2].params, json::object());
}

// The last argument decides only whether a log line is written; the key is stored either way.
TEST_F(FirebaseControllerTest, CustomKeysReachTheCrashReportsAndLogOnRequest) {
    Started();
    firebase->SetCustomKey("current_level", "L2", true);
    firebase->SetCustomKey("is_level_started", "True", false);
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("current_level"), "L2");
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("is_level_started"), "True");
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Firebase set custom key (current_level = L2)"), 1);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Info, "is_level_started"));
}

// Non-empty defaults lead to one registration and one fetch, after which the values are joined
// into a single custom key, with a comma and no space between entries.
TEST_F(FirebaseControllerTest, DefaultsAreRegisteredFetchedAndSummarisedInTheRemoteConfigKey) {
    int fetches = 0;
    firebase->OnFetch.AddListener([&] { ++fetches; });
    Started({{"a", true}, {"b", int32_t{3}}});
    ASSERT_TRUE(world.StepUntil([&] { return firebase->IsFetchedRemoteConfig(); }));
    // A few more frames would reveal a second registration or fetch.
    world.Frames(3);
    EXPECT_EQ(world.Delivered("remote-config", "defaults").size(), 1u);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("remote_config"), "a: True,b: 3");
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Firebase set custom key (remote_config = a: True,b: 3)"), 1);
    EXPECT_TRUE(firebase->GetRemoteConfigBoolean("a"));
    EXPECT_EQ(firebase->GetRemoteConfigInteger("b"), 3);  // nothing remote for b
}

// With no defaults the controller still initializes, but it leaves remote config alone: neither a
// registration nor a fetch is delivered.
TEST_F(FirebaseControllerTest, AnEmptyDefaultsMapRegistersAndFetchesNothing) {
    bool fetched = false;
    firebase->OnFetch.AddListener([&] { fetched = true; });
    Started();
    world.Frames(10);
    EXPECT_FALSE(fetched);
    EXPECT_TRUE(world.Delivered("remote-config", "defaults").empty());
    EXPECT_TRUE(world.Delivered("remote-config", "fetch").empty());
}

// The token first arrives through start-up alone, without a request from the test.
TEST_F(FirebaseControllerTest, TheMessagingTokenIsKeptRaisedAndSetAsACrashKey) {
    std::vector<std::string> tokens;
    firebase->OnReceiveToken.AddListener([&](std::string token) { tokens.push_back(token); });
    Started();
    ASSERT_TRUE(world.StepUntil([&] { return !tokens.empty(); }));
    EXPECT_EQ(firebase->FcmToken(), "local-messaging-token");
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Received token local-messaging-token"), 1);
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("FCMToken"), "local-messaging-token");

    // An explicit request raises OnReceiveToken again even though the token is unchanged, and it
    // writes a different line from the one for the unrequested arrival.
    firebase->GetTokenAsync();
    ASSERT_TRUE(world.StepUntil([&] { return tokens.size() == 2; }));
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Firebase messaging token: local-messaging-token"), 1);
    firebase->AuthorizationTrackingReceived(3);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Tracking status received: 3"), 1);
}

// Serves two remote values and one waiting message. The innermost extra braces make "messages" an
// array holding one object.
class FirebaseWithRemoteValues : public FirebaseControllerTest {
protected:
    FirebaseWithRemoteValues()
        : FirebaseControllerTest(Service({{"values", {{"big", "4294967301"}, {"b", 7}}}},
                                         {{"messages", {{{"from", "ops"}, {"body", "hello"}}}}})) {}
};

// Registering the defaults and activating the fetched values are separate stages, and b reads 3 in
// the first and 7 in the second.
TEST_F(FirebaseWithRemoteValues, ReadsTheActivatedValuesAndCutsIntegersToTheirLowBits) {
    Started({{"big", int32_t{0}}, {"b", int32_t{3}}});
    ASSERT_TRUE(world.StepUntil([&] { return firebase->HasRegisteredDefaults(); }));
    EXPECT_EQ(firebase->GetRemoteConfigInteger("b"), 3);  // only the default before the fetch
    ASSERT_TRUE(world.StepUntil([&] { return firebase->IsFetchedRemoteConfig(); }));
    EXPECT_EQ(firebase->GetRemoteConfigInteger("b"), 7);
    // 4294967301 is 2^32 + 5, so keeping the low 32 bits leaves 5. The string getter below still
    // returns the full text.
    EXPECT_EQ(firebase->GetRemoteConfigInteger("big"), 5);
    EXPECT_EQ(firebase->GetRemoteConfigString("big"), "4294967301");
    EXPECT_EQ(firebase->GetRemoteConfigDouble("b"), 7.0);
    EXPECT_EQ(Lines(engine::LogLevel::Info, "Received message hello from ops"), 1);
}

// Dependency status 0 lets the start succeed, so that only the fetch fails.
class FirebaseWithFailures : public FirebaseControllerTest {
protected:
    FirebaseWithFailures() : FirebaseControllerTest(Service({{"fetchFails", true}}, {{"dependencyStatus", 0}})) {}
};

// Waits for the warning, since a failed fetch never raises OnFetch. The summary key stays unset as
// well.
TEST_F(FirebaseWithFailures, AFailedFetchWarnsAndTheDefaultsServe) {
    bool fetched = false;
    firebase->OnFetch.AddListener([&] { fetched = true; });
    Started({{"b", int32_t{3}}});
    ASSERT_TRUE(world.StepUntil([&] { return engine::Log::Contains(engine::LogLevel::Warning, "Remote config fetch failed"); }));
    world.Frames(5);
    EXPECT_FALSE(fetched);
    EXPECT_FALSE(firebase->IsFetchedRemoteConfig());
    EXPECT_EQ(firebase->GetRemoteConfigInteger("b"), 3);
    EXPECT_FALSE(engine::Service<engine::CustomKeys>().All().contains("remote_config"));
}

// A non-zero dependency status stops the start before anything is sent.
class FirebaseWithoutDependencies : public FirebaseControllerTest {
protected:
    FirebaseWithoutDependencies() : FirebaseControllerTest(Service({}, {{"dependencyStatus", 2}})) {}
};

// Calls Initialize directly because Started expects success. The controller stays in its
// initializing state, and events, custom keys and defaults given to it are not delivered.
TEST_F(FirebaseWithoutDependencies, ADependencyErrorKeepsItInitializingAndSendsNothing) {
    firebase->Initialize({{"b", int32_t{3}}});
    ASSERT_TRUE(world.StepUntil([&] { return engine::Log::Contains(engine::LogLevel::Warning, "Dependency error: 2"); }));
    world.Frames(5);
    EXPECT_TRUE(firebase->IsInitializing());
    EXPECT_FALSE(firebase->IsInitialized());
    firebase->ReportEvent("level_start", std::nullopt);
    firebase->SetCustomKey("current_level", "L1", true);
    EXPECT_TRUE(world.Delivered("analytics", "event").empty());
    EXPECT_TRUE(world.Delivered("analytics", "custom_key").empty());
    EXPECT_TRUE(world.Delivered("remote-config", "defaults").empty());
}

}  // namespace
