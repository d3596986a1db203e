/*
 * Tests the local review service, which plays the two-step review flow without a real store. A
 * request yields a token, a launch spends that token and shows a rating sheet, and the sheet's
 * answer ends the launch. Both steps return an operation that the engine's frames complete later,
 * so the tests step the frames by hand and count them. Latency, errors and the sheet's answer come
 * from a behaviour struct or, in the last test, from the settings.
 */
#include "platform/services/review/ReviewService.h"

#include <gtest/gtest.h>

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/TempFolder.h"

using engine::LocalReviewService;
using engine::ReviewErrorCode;
using engine::ReviewSheetAnswer;

namespace {

// Owns the engine whose frames drive the operations. The services are made in each test with the
// behaviour it needs, and they have no frame call of their own.
class ReviewServiceTest : public ::testing::Test {
protected:
    // Frames run until the operation is done; the count of frames it took.
    int FramesUntilDone(const engine::ReviewOperation& operation, int limit = 600) {
        // An operation that does not finish stops the loop at the limit, 600 frames or one minute
        // of game time by default. Callers check IsDone afterwards, or pass a low limit to show
        // that nothing has happened yet.
        int frames = 0;
        while (!operation.IsDone() && frames < limit) {
            game.Frame(0.1f);
            ++frames;
        }
        return frames;
    }

    // A launched flow, its sheet on screen.
    std::shared_ptr<engine::ReviewOperation> Launched(LocalReviewService& service) {
        // The request has to finish first, because the launch needs the token from its Info.
        // Frames then run only until the sheet appears, 60 at most; callers check for the sheet
        // themselves.
        auto request = service.RequestReviewFlow();
        FramesUntilDone(*request);
        auto launch = service.LaunchReviewFlow(request->Info());
        for (int frame = 0; frame < 60 && !Sheet(); ++frame) game.Frame(0.1f);
        return launch;
    }
    engine::GameObject* Sheet() { return game.scene().Find("ReviewSheet"); }
    engine::Button* SheetButton(const std::string& name) {
        engine::GameObject* object = game.scene().Find(name);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
    // The sheet's answers in the event log, as "submit 4" or "not_now 0".
    std::vector<std::string> SheetAnswers() {
        std::vector<std::string> answers;
        for (const engine::DeliveredEvent& event : game.eventLog().Events()) {
            if (event.service == "review" && event.kind == "sheet_answer") {
                // A missing stars parameter shows up as -1 instead of passing for the 0 that
                // not_now logs.
                answers.push_back(event.name + " " + std::to_string(event.params.value("stars", -1)));
            }
        }
        return answers;
    }

    // Declared before the engine, which is built from its path. Members are destroyed in reverse
    // order, so the folder outlives the engine.
    testsupport::TempFolder folder;
    engine::Engine game{{folder.path()}};
};

// Both waits have to be over. With 3 frames and 0 seconds the frame count decides, and the answer
// comes at frame 3. With 1 frame and 0.95 seconds the time decides: nine frames of 0.1 seconds
// make 0.9, so there is no sheet before the tenth.
TEST_F(ReviewServiceTest, AnswersAfterBothTheFrameAndTheTimeLatency) {
    LocalReviewService service({.latencyFrames = 3, .latencySeconds = 0.0f});
    auto request = service.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());  // never inside the call
    EXPECT_EQ(FramesUntilDone(*request), 3);
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    EXPECT_NE(request->Info().token, 0u);

    service.behaviour = {.latencyFrames = 1, .latencySeconds = 0.95f};
    auto launch = service.LaunchReviewFlow(request->Info());
    for (int frame = 1; frame < 10; ++frame) {
        game.Frame(0.1f);
        ASSERT_EQ(Sheet(), nullptr) << "frame " << frame;
    }
    engine::Log::ClearCapture();
    EXPECT_LE(FramesUntilDone(*launch), 2) << "a sheet that answers at once";  // 0.1 s frames
    // A sheet that answers at once may be gone before it can be looked up, so the log line and the
    // count below show that it appeared.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Local review: rating sheet shown"));
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(service.SheetsShown(), 1);
}

// The flow ends when the sheet is answered, not before: a player's stars and submit, or not now.
TEST_F(ReviewServiceTest, TheSheetWaitsForThePlayersAnswer) {
    LocalReviewService service({.latencyFrames = 1, .latencySeconds = 0.0f, .sheetAnswer = ReviewSheetAnswer::Wait});
    auto launch = Launched(service);
    ASSERT_NE(Sheet(), nullptr);
    // Ten seconds of frames without a tap must leave the flow open.
    FramesUntilDone(*launch, 100);
    EXPECT_FALSE(launch->IsDone());
    ASSERT_NE(SheetButton("ReviewSubmitButton"), nullptr);
    EXPECT_FALSE(SheetButton("ReviewSubmitButton")->IsInteractable()) << "no stars chosen yet";

    SheetButton("ReviewStar4")->onClick.Invoke();
    EXPECT_TRUE(SheetButton("ReviewSubmitButton")->IsInteractable());
    SheetButton("ReviewSubmitButton")->onClick.Invoke();
    // The tap completes the operation inside the click, without a frame. The sheet object goes
    // only with the next frame, which is why one is run before looking for it.
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    game.Frame(0.1f);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(SheetAnswers(), std::vector<std::string>{"submit 4"});

    launch = Launched(service);
    SheetButton("ReviewNotNowButton")->onClick.Invoke();
    EXPECT_TRUE(launch->IsDone());
    // The log goes on across both launches, and declining records 0 stars.
    EXPECT_EQ(SheetAnswers(), (std::vector<std::string>{"submit 4", "not_now 0"}));
}

// Untapped, the sheet answers by itself after its time; taken away by the scene, it counts as not now.
TEST_F(ReviewServiceTest, AnUntappedSheetAnswersByItself) {
    struct Case {
        ReviewSheetAnswer answer;
        int stars;
        const char* logged;
    };
    // The second row configures 3 stars as well, but not now logs 0 whatever number is set.
    for (const Case c : {Case{ReviewSheetAnswer::Submit, 3, "submit 3"}, Case{ReviewSheetAnswer::NotNow, 3, "not_now 0"}}) {
        LocalReviewService service(
            {.latencyFrames = 1, .latencySeconds = 0.0f, .sheetAnswer = c.answer, .sheetStars = c.stars, .sheetSeconds = 1.0f});
        auto launch = Launched(service);
        ASSERT_NE(Sheet(), nullptr) << c.logged;
        // The sheet's time of 1 second is about ten frames. After eight it must still be open, and
        // at most four more may pass; the slack covers the frame that showed it and the rounding
        // of summed float steps.
        FramesUntilDone(*launch, 8);
        EXPECT_FALSE(launch->IsDone()) << c.logged << ": answered before its time";
        EXPECT_LE(FramesUntilDone(*launch, 20), 4) << c.logged;
        EXPECT_TRUE(launch->IsDone()) << c.logged;
        ASSERT_FALSE(SheetAnswers().empty());
        EXPECT_EQ(SheetAnswers().back(), c.logged);
        game.Frame(0.1f);
        EXPECT_EQ(Sheet(), nullptr) << c.logged;
    }

    LocalReviewService service({.latencyFrames = 1, .latencySeconds = 0.0f, .sheetAnswer = ReviewSheetAnswer::Wait});
    auto launch = Launched(service);
    // In Wait mode the sheet has no answer of its own, so the not_now below can only come from its
    // removal, within one frame.
    engine::GameObject::Destroy(Sheet());
    game.Frame(0.1f);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(SheetAnswers().back(), "not_now 0");
}

// Each step has its own error setting. A failed request carries token 0, and a launch that fails
// after a good request shows no sheet.
TEST_F(ReviewServiceTest, FailsEitherStepWithTheConfiguredCode) {
    LocalReviewService service({.latencyFrames = 1, .latencySeconds = 0.0f,
                                .requestError = ReviewErrorCode::RequestFlowError});
    auto request = service.RequestReviewFlow();
    FramesUntilDone(*request);
    EXPECT_EQ(request->Error(), ReviewErrorCode::RequestFlowError);
    EXPECT_EQ(request->Info().token, 0u);

    service.behaviour.requestError = ReviewErrorCode::NoError;
    service.behaviour.launchError = ReviewErrorCode::StoreNotFound;
    request = service.RequestReviewFlow();
    FramesUntilDone(*request);
    auto launch = service.LaunchReviewFlow(request->Info());
    FramesUntilDone(*launch);
    EXPECT_EQ(launch->Error(), ReviewErrorCode::StoreNotFound);
    EXPECT_EQ(service.SheetsShown(), 0);
}

TEST_F(ReviewServiceTest, ATokenLaunchesOnce) {
    LocalReviewService service({.latencyFrames = 1, .latencySeconds = 0.0f});
    auto request = service.RequestReviewFlow();
    FramesUntilDone(*request);
    auto first = service.LaunchReviewFlow(request->Info());
    // Made while the first launch is still running: the token is spent by the launch call itself,
    // not by its completion.
    auto again = service.LaunchReviewFlow(request->Info());
    auto forged = service.LaunchReviewFlow({12345});
    FramesUntilDone(*forged);
    EXPECT_EQ(first->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(again->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(forged->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(service.SheetsShown(), 1);
}

// The service is destroyed while the request is pending. The engine's frames still finish it, so
// the pending work must not depend on the service being alive.
TEST_F(ReviewServiceTest, AnswersOutliveTheServiceAndReachTheEventLog) {
    std::shared_ptr<engine::ReviewOperation> request;
    {
        LocalReviewService service({.latencyFrames = 2, .latencySeconds = 0.0f});
        request = service.RequestReviewFlow();
    }
    FramesUntilDone(*request);
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    const auto& events = game.eventLog().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().service, "review");
    EXPECT_EQ(events.back().kind, "request_flow");
    EXPECT_EQ(events.back().name, "NoError");
}

// Bad values are handled in two ways, each with a warning. Unknown names fall back to the default,
// NoError or Submit, while a number out of range is moved to the nearest bound, so 9 stars become
// 5.
TEST(ReviewServiceSettings, BehaviourComesFromTheSettingsFile) {
    testsupport::TempFolder folder;
    engine::Engine game({folder.path(), {{"review",
                                          {{"latencyFrames", 4},
                                           {"latencySeconds", 1.5},
                                           {"requestError", "InvalidRequest"},
                                           {"launchError", "NoSuchError"},
                                           {"sheetAnswer", "later"},
                                           {"sheetStars", 9},
                                           {"sheetSeconds", 2.5}}}}});
    engine::Log::ClearCapture();
    const LocalReviewService::Behaviour behaviour = LocalReviewService::Behaviour::FromSettings();
    EXPECT_EQ(behaviour.latencyFrames, 4);
    EXPECT_FLOAT_EQ(behaviour.latencySeconds, 1.5f);
    EXPECT_EQ(behaviour.requestError, ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(behaviour.launchError, ReviewErrorCode::NoError);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown error name 'NoSuchError'"));
    EXPECT_EQ(behaviour.sheetAnswer, ReviewSheetAnswer::Submit);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown sheet answer 'later'"));
    EXPECT_EQ(behaviour.sheetStars, 5);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "/review/sheetStars must lie between 1 and 5"));
    EXPECT_FLOAT_EQ(behaviour.sheetSeconds, 2.5f);

    auto request = engine::Service<engine::ReviewService>().RequestReviewFlow();  // the settings-driven stand-in
    // A latency of 1.5 seconds takes about 15 frames of 0.1 seconds, more than the 4 frames also
    // asked for; the limit of 30 leaves room.
    for (int i = 0; i < 30 && !request->IsDone(); ++i) game.Frame(0.1f);
    EXPECT_EQ(request->Error(), ReviewErrorCode::InvalidRequest);
}

}  // namespace
