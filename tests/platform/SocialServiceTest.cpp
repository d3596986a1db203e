/*
 * Runs the local social service against a real engine, moving time by hand in frames of 0.1 s so
 * that a test can stop while a dialog is open or after it has been answered. Callbacks are tied to
 * the token of a Lifetime, and the tests count them to see which ones arrive once that lifetime
 * has ended. Service calls are expected to be refused until Init has completed, which takes a
 * frame even with no latency configured. The last test needs no service for most of its checks: it
 * feeds bad settings to the social and attribution behaviours and compares the results with their
 * defaults.
 */
#include "platform/services/social/Social.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/attribution/Attribution.h"
#include "support/TempFolder.h"

using engine::LocalAttributionService;
using engine::LocalSocialService;
using engine::LogLevel;
using engine::SocialAnswerKind;
using nlohmann::json;

namespace {

class SocialServiceTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so whatever the engine logs while starting is
    // cleared as well.
    SocialServiceTest() { engine::Log::ClearCapture(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame(0.1f);
    }
    // The callback's flag is true when the game is shown again and false when it is hidden. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void InitializeService() {
        service.Init(owner.Token(), [this] { ++initCompletions; }, [this](bool shown) { hideCalls.push_back(shown); });
        Frames(1);
        ASSERT_TRUE(service.IsInitialized());
    }

    testsupport::TempFolder folder;
    engine::Engine game{{folder.path()}};
    // The answer takes 0.25 s, so one frame of 0.1 s leaves a dialog open and five more close it.
    // Declared after the engine, the service is destroyed before it.
    LocalSocialService service{{.initLatencySeconds = 0, .answerLatencySeconds = 0.25f}};
    engine::Lifetime owner;
    int initCompletions = 0;
    std::vector<bool> hideCalls;
};

TEST_F(SocialServiceTest, ADialogHidesTheGameUntilItsAnswerAndAnAnswerForAnAskerThatIsGoneIsDropped) {
    InitializeService();
    EXPECT_EQ(initCompletions, 1);
    int answers = 0;
    {
        // This lifetime ends at the closing brace, while the login is still waiting for its
        // answer. The service must then skip the callback, whose captured counter would otherwise
        // show the call, yet still finish the login and bring the game back.
        engine::Lifetime asker;
        service.LogInWithReadPermissions({"public_profile"}, asker.Token(),
                                         [&answers](const engine::SocialLoginResult&) { ++answers; });
        Frames(1);
        EXPECT_TRUE(service.GameHidden());
        EXPECT_EQ(hideCalls, (std::vector<bool>{false}));
    }
    Frames(5);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(service.GameHidden());
    EXPECT_EQ(hideCalls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(service.IsLoggedIn());  // the login itself went through
}

// GraphRequest reports the refusal through its callback, whereas ActivateApp has none and can only
// log a warning and leave the event log empty.
TEST_F(SocialServiceTest, CallsBeforeTheInitializationAreRefusedWithAnErrorAnswer) {
    std::string error;
    service.GraphRequest("/me/friends", owner.Token(), [&error](const engine::SocialResult& r) { error = r.error; });
    service.ActivateApp();
    Frames(1);
    EXPECT_EQ(error, "The social service is not initialized");
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "Social: ActivateApp before the initialization has completed"));
    EXPECT_TRUE(game.eventLog().Events().empty());

    InitializeService();
    // A second Init is warned about but still answers its caller, which is why the count goes from
    // 1 to 2.
    service.Init(owner.Token(), [this] { ++initCompletions; }, [](bool) {});
    Frames(1);
    EXPECT_EQ(initCompletions, 2);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "Social: Init called again"));
}

TEST(LocalServicesSettings, BadValuesFallBackToTheDefaultsWithAWarning) {
    testsupport::TempFolder folder;
    struct Case {
        json settings;
        const char* warning;
    };
    // Each entry spoils one value. Since the checks in the loop cover both services, they also
    // show that a bad value leaves the other fields at their defaults.
    const Case cases[] = {
        {{{"social", {{"loginAnswer", "maybe"}}}}, "Setting /social/loginAnswer: unknown answer 'maybe'"},
        {{{"social", {{"answerLatencySeconds", -2}}}}, "Setting /social/answerLatencySeconds must be 0 or more"},
        {{{"social", {{"friends", {1, 2}}}}}, "Setting /social/friends must be a list of objects"},
        {{{"attribution", {{"conversionData", "organic"}}}}, "Setting /attribution/conversionData must be a JSON object"},
        {{{"attribution", {{"appOpenAttribution", 5}}}}, "Setting /attribution/appOpenAttribution must be a JSON object or null"},
        {{{"attribution", {{"latencySeconds", -1}}}}, "Setting /attribution/latencySeconds must be 0 or more"},
    };
    for (const Case& c : cases) {
        engine::Log::ClearCapture();
        // FromSettings takes no arguments, so the engine carrying the case's settings has to exist
        // before it is called.
        engine::Engine game{{folder.path(), c.settings}};
        const auto social = LocalSocialService::Behaviour::FromSettings();
        const auto attribution = LocalAttributionService::Behaviour::FromSettings();
        EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, c.warning)) << c.settings;
        EXPECT_EQ(social.loginAnswer, SocialAnswerKind::Success);
        EXPECT_FLOAT_EQ(social.answerLatencySeconds, LocalSocialService::Behaviour{}.answerLatencySeconds);
        EXPECT_EQ(social.friends, json::array());
        EXPECT_EQ(attribution.conversionData, LocalAttributionService::Behaviour{}.conversionData);
        EXPECT_TRUE(attribution.appOpenAttribution.is_null());
        EXPECT_FLOAT_EQ(attribution.latencySeconds, LocalAttributionService::Behaviour{}.latencySeconds);
    }
    engine::Engine game{{folder.path(), {{"social", {{"loginAnswer", "cancel"}, {"storedLogin", true}}}}}};
    const auto social = LocalSocialService::Behaviour::FromSettings();
    EXPECT_EQ(social.loginAnswer, SocialAnswerKind::Cancel);
    // A stored login counts at once, before any Init.
    EXPECT_TRUE(LocalSocialService(social).IsLoggedIn());
}

}  // namespace
