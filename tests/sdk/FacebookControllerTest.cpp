/*
 * Runs the FacebookController component inside a real engine against a local social service whose
 * answers each test scripts. The usual path is StartGame with a behaviour, StartUp, one call on
 * the controller and a few frames for the answer to arrive. What the controller asked of the
 * service is then read from the engine's event log, and what it reported from the captured log
 * lines. StartUp clears only the captured lines, so the event log still holds the events of the
 * initialization.
 */
#include "sdk/analytics/facebook/FacebookController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/social/Social.h"
#include "support/TempFolder.h"

using engine::LocalSocialService;
using engine::LogLevel;
using engine::SocialAnswerKind;
using nlohmann::json;
using SDK::Analytics::Controllers::FacebookController;

namespace {

class FacebookControllerTest : public ::testing::Test {
protected:
    // Gives each test a game with default behaviour; a test that needs another calls StartGame
    // again, which replaces everything but the folder.
    FacebookControllerTest() { StartGame({}); }

    // A fresh engine with the social service behaving as given.
    void StartGame(LocalSocialService::Behaviour behaviour) {
        // The component belongs to the game's scene, so the pointer is dropped before the engine
        // that owns it.
        facebook = nullptr;
        // The engine refers to the social service without owning it and therefore has to go before
        // the service is replaced.
        game.reset();
        engine::Log::ClearCapture();
        // Both delays are overwritten whatever the caller passed, so that a few frames are enough
        // for an answer. A test that wants a delay sets it on the service afterwards.
        behaviour.initLatencySeconds = 0;
        behaviour.answerLatencySeconds = 0;
        social = std::make_unique<LocalSocialService>(std::move(behaviour));
        game = std::make_unique<engine::Engine>(
            engine::EngineOptions{folder.path(), {{"analytics", {{"facebookShareUrl", "https://share.example/p"}}}}});
        // Registered before the component is created, so the controller finds this service from
        // the start.
        game->services().Use<engine::SocialClient>(*social);
        facebook = game->scene().CreateObject("Analytics")->AddComponent<FacebookController>();
    }
    // Each frame lasts a sixtieth of a second, so three frames make 0.05 seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame(1 / 60.f);
    }
    // A failed ASSERT here leaves only this helper, and the calling test goes on. Clearing the
    // capture lets tests compare InfoLines with the exact lines of the one call they make.
    void StartUp() {
        facebook->Initialize();
        Frames(3);
        ASSERT_TRUE(facebook->IsInitialized());
        engine::Log::ClearCapture();
    }
    // Copies the social events in the order they were sent; an empty kind takes them all.
    std::vector<engine::DeliveredEvent> Social(const std::string& kind = "") const {
        std::vector<engine::DeliveredEvent> sent;
        for (auto& e : game->eventLog().Events()) {
            if (e.service == "social" && (kind.empty() || e.kind == kind)) sent.push_back(e);
        }
        return sent;
    }
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : engine::Log::Captured()) {
            if (entry.level == LogLevel::Info) lines.push_back(entry.text);
        }
        return lines;
    }

    // Members are destroyed in reverse order: the game goes before the social service it refers
    // to, and the folder it writes to goes last.
    testsupport::TempFolder folder;
    std::unique_ptr<LocalSocialService> social;
    std::unique_ptr<engine::Engine> game;
    FacebookController* facebook = nullptr;
};

TEST_F(FacebookControllerTest, InitializationActivatesTheAppAndClearsTheAppLink) {
    facebook->Initialize();
    // Initialize only starts the work; the answer needs frames to come in.
    EXPECT_FALSE(facebook->IsInitialized());
    Frames(3);
    EXPECT_TRUE(facebook->IsInitialized());
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "FB Init"));
    std::vector<std::string> kinds;
    for (const auto& e : Social()) kinds.push_back(e.kind);
    // The order counts as well: the app link is cleared only after it has been fetched.
    EXPECT_EQ(kinds, (std::vector<std::string>{"init", "activate_app", "deferred_app_link", "app_link", "clear_app_link"}));

    facebook->Initialize();  // already up: only the activation
    Frames(3);
    EXPECT_EQ(Social().size(), kinds.size() + 1);
    EXPECT_EQ(Social().back().kind, "activate_app");
}

TEST_F(FacebookControllerTest, ALibraryThatDoesNotComeUpGivesTheErrorLineAndDropsEverything) {
    StartGame({.initSucceeds = false});
    facebook->ReportEvent("early", std::nullopt);  // before: dropped without a word
    facebook->Initialize();
    Frames(3);
    EXPECT_FALSE(facebook->IsInitialized());
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "FB GetAppLink"));
    EXPECT_FALSE(engine::Log::Contains(LogLevel::Info, "FB Init"));
    // Removes the error line, so the empty capture at the end proves that the later calls are
    // dropped silently.
    engine::Log::ClearCapture();
    facebook->ReportEvent("level_start", std::nullopt);
    facebook->Invite();
    facebook->Share();
    Frames(3);
    // Counts from the start of the game, so it covers the early event as well as the three calls
    // after the failure.
    EXPECT_EQ(Social().size(), 1u);  // the init call only
    EXPECT_TRUE(engine::Log::Captured().empty());
}

// Parameters must keep their JSON types: the decimal text "0.99" arrives as the number 0.99, and
// the enum value as its name "EUR", not its number 48. An event without parameters carries an
// empty object and not null.
TEST_F(FacebookControllerTest, AppEventsCarryTheParametersAsTyped) {
    StartUp();
    facebook->ReportEvent("level_start",
                          SDK::Analytics::ParameterList{{"level_number", 5},
                                                        {"share", 0.25},
                                                        {"sound", true},
                                                        {"price", SDK::Analytics::Decimal{"0.99"}},
                                                        {"currency", SDK::Analytics::EnumValue{"EUR", 48}},
                                                        {"level_name", std::string("L5")}});
    facebook->ReportEvent("start_app", std::nullopt);
    const auto events = Social("app_event");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].params, (json{{"level_number", 5},
                                      {"share", 0.25},
                                      {"sound", true},
                                      {"price", 0.99},
                                      {"currency", "EUR"},
                                      {"level_name", "L5"}}));
    EXPECT_EQ(events[1].params, json::object());
}

// A successful login writes the user id and then one line for each granted permission, so
// declining email removes just that line. An error writes the same line as a cancelled login.
TEST_F(FacebookControllerTest, LoginAnswersAndTheirLines) {
    struct Case {
        SocialAnswerKind answer;
        std::vector<std::string> declined;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {SocialAnswerKind::Success, {}, {"100000000000001", "public_profile", "email", "user_friends"}},
        {SocialAnswerKind::Success, {"email"}, {"100000000000001", "public_profile", "user_friends"}},
        {SocialAnswerKind::Cancel, {}, {"User cancelled login"}},
        {SocialAnswerKind::Error, {}, {"User cancelled login"}},
    };
    for (const Case& c : cases) {
        StartGame({.loginAnswer = c.answer, .declinedPermissions = c.declined});
        StartUp();
        facebook->FacebookLogin();
        Frames(3);
        EXPECT_EQ(InfoLines(), c.lines);
        // The request names all three permissions, whatever the user then declines.
        EXPECT_EQ(Social("login").at(0).params["permissions"], (json{"public_profile", "email", "user_friends"}));
    }
}

TEST_F(FacebookControllerTest, LoginStatusLines) {
    struct Case {
        bool storedLogin;
        bool initialized;
        const char* line;
    };
    const Case cases[] = {{false, true, "Failure: Access Token could not be retrieved"},
                          {true, true, "Success: 100000000000001"},
                          {true, false, "Error: The social service is not initialized"}};
    for (const Case& c : cases) {
        StartGame({.storedLogin = c.storedLogin});
        // Without StartUp the controller is never initialized; the capture is still empty because
        // StartGame clears it too.
        if (c.initialized) StartUp();
        facebook->FacebookLoginSilently();
        Frames(3);
        EXPECT_EQ(InfoLines(), (std::vector<std::string>{c.line}));
    }
}

// A post id is written alone in place of the success text, as with "1_2". A cancelled share uses
// the error line with nothing after the colon.
TEST_F(FacebookControllerTest, ShareAnswersAndTheirLines) {
    struct Case {
        SocialAnswerKind answer;
        const char* postId;
        const char* line;
    };
    const Case cases[] = {{SocialAnswerKind::Success, "", "ShareLink success!"},
                          {SocialAnswerKind::Success, "1_2", "1_2"},
                          {SocialAnswerKind::Cancel, "", "ShareLink Error: "},
                          {SocialAnswerKind::Error, "", "ShareLink Error: Share failed"}};
    for (const Case& c : cases) {
        StartGame({.shareAnswer = c.answer, .sharePostId = c.postId});
        StartUp();
        facebook->Share();
        Frames(3);
        EXPECT_EQ(InfoLines(), (std::vector<std::string>{c.line}));
        const auto share = Social("share");
        ASSERT_EQ(share.size(), 1u);
        EXPECT_EQ(share[0].params, (json{{"url", "https://share.example/p"}, {"title", ""}, {"description", ""}}));
    }
}

TEST_F(FacebookControllerTest, InviteWritesTheRawAnswer) {
    StartUp();
    facebook->Invite();
    Frames(3);
    const auto request = Social("app_request");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].params["message"], "Come play this great game!");
    ASSERT_EQ(InfoLines().size(), 1u);
    // Parsed before comparing, so spacing and key order in the raw answer do not matter.
    EXPECT_EQ(json::parse(InfoLines()[0]), (json{{"request", "1"}, {"to", {"100000000000002"}}}));
}

TEST_F(FacebookControllerTest, GameTimeStandsStillWhileADialogCoversTheGame) {
    StartUp();
    engine::Time::SetTimeScale(0.5f);
    // Set on the running service, since StartGame would have put it back to zero.
    social->behaviour.answerLatencySeconds = 0.5f;
    facebook->FacebookLogin();
    // Two frames are about 0.03 seconds, well inside the half-second delay, so the dialog is still
    // open.
    Frames(2);
    EXPECT_TRUE(social->GameHidden());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Forty frames are about 0.67 seconds, enough for the answer. The delay has to run on unscaled
    // time, as the time scale is 0 meanwhile.
    Frames(40);
    EXPECT_FALSE(social->GameHidden());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);  // not the earlier 0.5
}

TEST_F(FacebookControllerTest, FriendsAreAskedOfTheGraphAndAnAnswerWithoutDataIsReported) {
    StartGame({.storedLogin = false, .friends = json::array({{{"id", "2"}, {"name", "Ada"}}})});
    StartUp();
    facebook->GetFriendsPlayingThisGame();  // nobody logged in: the answer is an error
    Frames(3);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "FB friends answer without data"));
    // The expected warning is removed so that the check after the login sees only the second
    // answer.
    engine::Log::ClearCapture();

    facebook->FacebookLogin();
    Frames(3);
    facebook->GetFriendsPlayingThisGame();
    Frames(3);
    EXPECT_FALSE(engine::Log::Contains(LogLevel::Warning, "FB friends answer"));
    const auto graph = Social("graph");
    // The request made while nobody was logged in also reached the service, so the one after the
    // login is at index 1.
    ASSERT_EQ(graph.size(), 2u);
    EXPECT_EQ(graph[1].name, "/me/friends");
    EXPECT_EQ(graph[1].params["method"], "GET");

    // No frames are needed here: logging out takes effect within the call.
    facebook->FacebookLogout();
    EXPECT_FALSE(social->IsLoggedIn());
    EXPECT_EQ(Social().back().kind, "logout");
}

}  // namespace
