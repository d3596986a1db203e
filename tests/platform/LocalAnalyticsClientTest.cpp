/*
 * Checks the local analytics client and its remote values, from the calls a game makes to the
 * events recorded and the completions delivered. The client tests go through the service the
 * engine registers, so an EngineWorld must stand before Client() is used; the fetch tests build a
 * LocalRemoteConfig of their own beside such a world. Answers arrive while frames are stepped,
 * which is why tests step or wait with StepUntil before they read a result. An owner's token
 * decides whether a completion may still be delivered.
 */
#include "platform/services/analytics/LocalAnalyticsClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/engine/ServiceRegistry.h"
#include "platform/services/analytics/CustomKeys.h"
#include "support/EngineWorld.h"
#include "support/LoopbackHttpServer.h"

using engine::LocalAnalyticsClient;
using engine::LocalRemoteConfig;
using engine::RemoteConfigEntry;
using engine::RemoteConfigFetchResult;
using nlohmann::json;
using testsupport::EngineWorld;

namespace {

json Latency(float seconds) { return {{"analyticsService", {{"latencySeconds", seconds}}}}; }

// Reaches past the interface to the concrete class. The cast is to a reference, so a different
// registered client throws std::bad_cast instead of yielding null.
LocalAnalyticsClient& Client() {
    return dynamic_cast<LocalAnalyticsClient&>(engine::Service<engine::AnalyticsClient>());
}

TEST(LocalAnalyticsClient, RecordsEventsWithNumbersAsNumbersAndTextsAsTexts) {
    EngineWorld world;
    Client().LogEvent("level_start", {{"level", std::string("5")}, {"time", 12.5}});
    Client().LogEvent("start_app");
    const auto events = world.Delivered("analytics", "event");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].params, json({{"level", "5"}, {"time", 12.5}}));
    EXPECT_EQ(events[1].params, json::object());

    Client().SetAnalyticsCollectionEnabled(false);
    Client().LogEvent("not_collected");
    // Still the two events from before, because switching collection off drops the third one; the
    // switch itself is recorded nevertheless.
    EXPECT_EQ(world.Delivered("analytics", "event").size(), 2u);
    EXPECT_EQ(world.Delivered("analytics", "collection").back().name, "disabled");
}

TEST(LocalAnalyticsClient, CustomKeysAreKeptAndRecorded) {
    EngineWorld world;
    Client().SetCustomKey("current_level", "L3");
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("current_level"), "L3");
    const auto keys = world.Delivered("analytics", "custom_key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].params, json({{"value", "L3"}}));
}

TEST(LocalAnalyticsClient, ACompletionComesOnAWorkerThreadOnceTheLatencyHasPassed) {
    EngineWorld world(json{{"analyticsService", {{"latencySeconds", 0.1}, {"dependencyStatus", 2}}}});
    engine::Lifetime owner;
    std::optional<int> status;
    std::thread::id completedOn;
    Client().CheckAndFixDependencies(owner.Token(), [&](int s) {
        status = s;
        completedOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(status);  // never inside the call
    world.Frames(5);       // 0.083 s of the 0.1 s
    EXPECT_FALSE(status);
    world.Frames(2);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 2);
    EXPECT_NE(completedOn, std::this_thread::get_id());
}

TEST(LocalAnalyticsClient, AnOwnerThatIsGoneGetsNoCompletion) {
    EngineWorld world(Latency(0.0f));
    auto owner = std::make_unique<engine::Lifetime>();
    bool called = false;
    Client().GetToken(owner->Token(), [&](std::string) { called = true; });
    // The latency is 0, so no delay could explain a missing completion in the frames below. Ending
    // the owner before the first of them is what holds it back.
    owner.reset();
    world.Frames(3);
    EXPECT_FALSE(called);
}

TEST(LocalAnalyticsClient, MessagingDeliversTheTokenAndTheMessagesOnTheMainThread) {
    EngineWorld world(json{{"analyticsService",
                            {{"latencySeconds", 0},
                             {"messagingToken", "token-7"},
                             {"messages", {{{"from", "ops"}, {"body", "hello"}}, {{"body", "no sender"}}}}}}});
    // The second message has no sender, so it is refused with a warning when the settings are read
    // and does not reach the list below.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "/analyticsService/messages"));
    engine::Lifetime owner;
    std::vector<std::string> received;
    const auto main = std::this_thread::get_id();
    Client().SubscribeMessaging(
        owner.Token(),
        [&](const std::string& token) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            received.push_back("token " + token);
        },
        [&](const engine::MessagingMessage& m) { received.push_back(m.from + ": " + m.body); });
    world.Frames(2);
    EXPECT_EQ(received, (std::vector<std::string>{"token token-7", "ops: hello"}));
}

TEST(LocalAnalyticsClient, RemoteValuesComeFromTheSettingsWithoutAnAddress) {
    EngineWorld world(json{{"analyticsService", {{"latencySeconds", 0}}},
                           {"remoteConfig", {{"values", {{"rate_special_level", 6}, {"hint_reward_end", false}}}}}});
    engine::Lifetime owner;
    bool registered = false;
    std::optional<RemoteConfigFetchResult> fetched;
    Client().SetDefaults({{"rate_special_level", int64_t{4}}, {"level_list_second", int64_t{0}}}, owner.Token(),
                         [&] { registered = true; });
    ASSERT_TRUE(world.StepUntil([&] { return registered; }));
    // The defaults count as soon as they are registered; the 6 from the settings stays out of
    // sight until a fetch has been activated.
    EXPECT_EQ(Client().GetValue("rate_special_level").LongValue(), 4);
    Client().FetchAndActivate(owner.Token(), [&](RemoteConfigFetchResult r) { fetched = r; });
    ASSERT_TRUE(world.StepUntil([&] { return fetched.has_value(); }));
    EXPECT_FALSE(fetched->faulted);
    EXPECT_TRUE(fetched->activated);

    EXPECT_EQ(Client().GetValue("rate_special_level").LongValue(), 6);
    EXPECT_EQ(Client().GetValue("rate_special_level").source(), RemoteConfigEntry::Source::Remote);
    EXPECT_FALSE(Client().GetValue("hint_reward_end").BooleanValue());
    // The sources rank in a fixed order: a remote value hides the default, a default serves a key
    // the remote side lacks, and a key known to neither is static.
    EXPECT_EQ(Client().GetValue("level_list_second").source(), RemoteConfigEntry::Source::Default);
    EXPECT_EQ(Client().GetValue("unknown").source(), RemoteConfigEntry::Source::Static);
    EXPECT_EQ(world.Delivered("remote-config", "defaults")[0].params, json({{"rate_special_level", 4}, {"level_list_second", 0}}));

    bool activated = false;
    // FetchAndActivate has already put the fetched values in force, so a second activation has
    // nothing new to apply.
    Client().Activate(owner.Token(), [&] { activated = true; });
    ASSERT_TRUE(world.StepUntil([&] { return activated; }));
    EXPECT_EQ(world.Delivered("remote-config", "activate").back().name, "unchanged");
}

TEST(RemoteConfigEntry, ReadsTheTextInTheFormAskedFor) {
    // Whole and fractional reading are separate: 12.5 is 0 as a whole number, not 12. The first
    // case is 2^32 + 5, which a 32-bit reading would turn into 5. A flag is true for 1, true and
    // ON, but not for the large number, although it is not zero.
    const struct {
        const char* text;
        int64_t whole;
        double number;
        bool flag;
    } cases[] = {
        {"4294967301", 4294967301, 4294967301.0, false},
        {"12.5", 0, 12.5, false},
        {"true", 0, 0.0, true},
        {"ON", 0, 0.0, true},
        {"1", 1, 1.0, true},
        {"0", 0, 0.0, false},
        {"abc", 0, 0.0, false},
        {"", 0, 0.0, false},
    };
    for (const auto& c : cases) {
        const RemoteConfigEntry entry(c.text, RemoteConfigEntry::Source::Remote);
        EXPECT_EQ(entry.LongValue(), c.whole) << c.text;
        EXPECT_EQ(entry.DoubleValue(), c.number) << c.text;
        EXPECT_EQ(entry.BooleanValue(), c.flag) << c.text;
        EXPECT_EQ(entry.StringValue(), c.text);
    }
}

// Fetches through a stand-in of its own on the world's engine and waits for the answer.
RemoteConfigFetchResult Fetch(EngineWorld& world, LocalRemoteConfig& remote) {
    std::optional<RemoteConfigFetchResult> result;
    remote.Fetch([&](RemoteConfigFetchResult r) { result = r; });
    EXPECT_FALSE(result);  // never inside the call
    EXPECT_TRUE(world.StepUntil([&] { return result.has_value(); }));
    // Should the wait give up, the check above has already failed the test, and an empty result is
    // returned rather than reading an optional without a value.
    return result.value_or(RemoteConfigFetchResult{});
}

TEST(LocalRemoteConfig, FetchesTheDocumentOverHttp) {
    EngineWorld world;
    testsupport::LoopbackHttpServer server;
    server.SetRoute("/remote.json", {.body = R"({"a": "x", "b": 3, "c": 0.5, "d": true, "e": null})"});
    LocalRemoteConfig remote({.url = server.Url("/remote.json")});
    const RemoteConfigFetchResult result = Fetch(world, remote);
    EXPECT_FALSE(result.faulted);
    EXPECT_TRUE(result.activated);
    EXPECT_EQ(remote.GetValue("a").StringValue(), "x");
    EXPECT_EQ(remote.GetValue("b").LongValue(), 3);
    EXPECT_EQ(remote.GetValue("c").DoubleValue(), 0.5);
    EXPECT_TRUE(remote.GetValue("d").BooleanValue());
    // A null is left out with a warning while the other keys of the same document take effect, so
    // reading e falls through to the static entry.
    EXPECT_EQ(remote.GetValue("e").source(), RemoteConfigEntry::Source::Static);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "the value of e is no text"));
    EXPECT_EQ(world.Delivered("remote-config", "fetch")[0].name, server.Url("/remote.json"));
}

TEST(LocalRemoteConfig, AFailedFetchFaultsAndKeepsTheActiveValues) {
    testsupport::LoopbackHttpServer server;
    server.SetRoute("/good.json", {.body = R"({"a": "remote"})"});
    server.SetRoute("/error.json", {.status = 500, .body = R"({"a": "error page"})"});
    server.SetRoute("/stalled.json", {.body = R"({"a": "late"})", .delayMs = 3000});
    server.SetRoute("/list.json", {.body = R"(["a"])"});
    const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/x.json";
    // Four ways to fail: an error status with a readable body, a port nobody listens on, an answer
    // after 3 s against a timeout of 1 s, and valid JSON that is a list and no object. The good
    // fetch at the start of the round puts a value in force for the failure to leave alone.
    for (const std::string& url : {server.Url("/error.json"), refused, server.Url("/stalled.json"), server.Url("/list.json")}) {
        EngineWorld world;
        LocalRemoteConfig remote({.url = server.Url("/good.json"), .timeoutSeconds = 1});
        ASSERT_FALSE(Fetch(world, remote).faulted);
        remote.behaviour.url = url;
        EXPECT_TRUE(Fetch(world, remote).faulted) << url;
        // False because the failed fetch left nothing behind to activate.
        EXPECT_FALSE(remote.Activate()) << url;
        EXPECT_EQ(remote.GetValue("a").StringValue(), "remote") << url;
        EXPECT_EQ(world.Delivered("remote-config", "fetch").back().params["result"], "failed") << url;
    }
}

TEST(LocalRemoteConfig, EveryMalformedDocumentOfTheTestSuiteFaultsCleanly) {
    testsupport::LoopbackHttpServer server;
    EngineWorld world;
    LocalRemoteConfig remote({.url = server.Url("/remote.json")});
    const std::filesystem::path suite = std::filesystem::path(PENSTROKE_TESTDATA) / "JSONTestSuite" / "test_parsing";
    int refused = 0;
    engine::Log::SetConsoleEnabled(false);  // hundreds of expected error lines
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        // In this suite the prefix n_ marks documents a parser must reject.
        if (!entry.path().filename().string().starts_with("n_")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Opened as binary and copied through stream buffer iterators, so that odd bytes and
        // blanks reach the server unchanged; reading with >> would skip white space.
        server.SetRoute("/remote.json", {.body = std::string(std::istreambuf_iterator<char>(in), {})});
        EXPECT_TRUE(Fetch(world, remote).faulted) << entry.path().filename();
        ++refused;
    }
    engine::Log::SetConsoleEnabled(true);
    // Guards against a loop that matched hardly any files and so proved nothing.
    EXPECT_GT(refused, 100);
    EXPECT_EQ(remote.GetValue("a").source(), RemoteConfigEntry::Source::Static);
}

}  // namespace
