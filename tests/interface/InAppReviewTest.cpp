#include "interface/InAppReview.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/review/ReviewService.h"
#include "platform/services/system/System.h"
#include "support/RestartableEngine.h"

using engine::ReviewErrorCode;

namespace {

constexpr const char* kAndroidStore = "https://store.example/android/penstroke";
constexpr const char* kIosStore = "https://store.example/ios/penstroke";

class InAppReviewTest : public ::testing::Test {
protected:
    InAppReviewTest() { StartGame(); }

    // A fresh engine on the same data folder, as at a restart of the game.
    void StartGame() {
        engine::Engine& started = game.Start();
        // Each new engine needs both services registered again. They belong to the fixture, so
        // their counts and opened addresses run on across a restart, while the review component is
        // a new one.
        started.services().Use<engine::SystemServices>(system);
        started.services().Use<engine::ReviewService>(service);
        review = started.scene().CreateObject("GameManager")->AddComponent<InAppReview>();
        review->Init("dev@example.com", kAndroidStore, kIosStore);
        review->OnError.AddListener([this](std::string name) { errors.push_back(std::move(name)); });
    }

    engine::HeadlessSystemServices system{"Pen Stroke Deluxe", engine::RuntimePlatform::Android};
    // Answers take a few frames, which lets a test act while a flow is still under way.
    engine::LocalReviewService service{{.latencyFrames = 2, .latencySeconds = 0.05f}};
    testsupport::RestartableEngine game;
    InAppReview* review = nullptr;
    std::vector<std::string> errors;
};

TEST_F(InAppReviewTest, ASuccessfulFlowShowsTheSheetAndNothingElse) {
    EXPECT_FALSE(review->Reviewed());
    review->Review();
    EXPECT_TRUE(review->Reviewed());  // before the outcome is known
    EXPECT_EQ(game->prefs().GetInt(InAppReview::kReviewedKey), 1);
    EXPECT_EQ(service.RequestCount(), 0);  // the flow waits a moment first

    game.Frames(60);
    EXPECT_EQ(service.RequestCount(), 1);
    EXPECT_EQ(service.SheetsShown(), 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(system.OpenedUrls().empty());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "InAppReview request flow..."));
}

TEST_F(InAppReviewTest, ASecondAnswerDuringTheFlowIsIgnoredAndOneAfterItIsNot) {
    review->Review();
    // This call, in the same frame, and the one three frames later both fall into the running
    // flow, so one request goes out. Sixty frames later the flow is over and the next call makes a
    // second.
    review->Review();
    game.Frames(3);
    review->Review();
    game.Frames(60);
    EXPECT_EQ(service.RequestCount(), 1);
    EXPECT_EQ(service.LaunchCount(), 1);

    review->Review();
    game.Frames(60);
    EXPECT_EQ(service.RequestCount(), 2);
}

TEST_F(InAppReviewTest, AFailedRequestReportsTheErrorAndOpensNothing) {
    service.behaviour.requestError = ReviewErrorCode::StoreNotFound;
    engine::Log::ClearCapture();
    review->Review();
    game.Frames(60);
    EXPECT_EQ(errors, std::vector<std::string>{"StoreNotFound"});
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "InAppReview request StoreNotFound"));
    EXPECT_EQ(service.LaunchCount(), 0);
    EXPECT_TRUE(system.OpenedUrls().empty());
    // The answer stays recorded although the request failed.
    EXPECT_TRUE(review->Reviewed());

    review->Review();  // the flow has ended, so a new answer starts a new one
    game.Frames(60);
    EXPECT_EQ(service.RequestCount(), 2);
}

TEST_F(InAppReviewTest, AFailedLaunchFallsBackToTheStorePage) {
    // A launch error comes after the request has succeeded and, unlike a request error, opens the
    // store page as well as being reported. The services pose as Android, so the Android address
    // is chosen.
    service.behaviour.launchError = ReviewErrorCode::LaunchFlowError;
    review->Review();
    game.Frames(60);
    EXPECT_EQ(errors, std::vector<std::string>{"LaunchFlowError"});
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "InAppReview request LaunchFlowError"));
    EXPECT_EQ(system.OpenedUrls(), std::vector<std::string>{kAndroidStore});
    EXPECT_EQ(review->GetStoreUrl(), kAndroidStore);
}

TEST_F(InAppReviewTest, AFlowStoppedByDeactivationDoesNotBlockTheNextAnswer) {
    review->Review();
    game.Frames(2);
    // Two frames in, the flow is still in its opening wait and has requested nothing. Deactivation
    // ends it there, so the one request and one sheet counted below belong to the second answer; a
    // leftover mark of a running flow would have swallowed that answer.
    review->gameObject().SetActive(false);
    review->gameObject().SetActive(true);
    review->Review();
    game.Frames(60);
    EXPECT_EQ(service.RequestCount(), 1);
    EXPECT_EQ(service.SheetsShown(), 1);
}

TEST_F(InAppReviewTest, TheMailHasTheProductNameAsSubjectWithBlanksEscaped) {
    review->EmailToDeveloper();
    ASSERT_EQ(system.OpenedUrls().size(), 1u);
    EXPECT_EQ(system.OpenedUrls()[0], "mailto:dev@example.com?subject=Pen%20Stroke%20Deluxe&body=");
    EXPECT_EQ(InAppReview::EscapeURL("a b+c"), "a%20b%2Bc");
}

TEST_F(InAppReviewTest, TheReviewedStateSurvivesARestart) {
    // Writing to the developer counts as an answer too, so Review need not be called.
    review->EmailToDeveloper();
    StartGame();
    EXPECT_TRUE(review->Reviewed());

    review->SetReviewed(false);
    StartGame();
    EXPECT_FALSE(review->Reviewed());
    // The default of -1 shows that a 0 was really stored and the entry not merely missing.
    EXPECT_EQ(game->prefs().GetInt(InAppReview::kReviewedKey, -1), 0);

    game->prefs().SetInt(InAppReview::kReviewedKey, 5);  // any non-zero value means reviewed
    StartGame();
    EXPECT_TRUE(review->Reviewed());
}

}  // namespace
