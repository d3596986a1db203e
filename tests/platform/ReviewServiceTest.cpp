#include "platform/services/review/ReviewService.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/TempFolder.h"

using engine::LocalReviewService;
using engine::ReviewErrorCode;

namespace {

class ReviewServiceTest : public ::testing::Test {
protected:
    // Frames run until the operation is done; the count of frames it took.
    int FramesUntilDone(const engine::ReviewOperation& operation, int limit = 600) {
        int frames = 0;
        while (!operation.IsDone() && frames < limit) {
            game.Frame(0.1f);
            ++frames;
        }
        return frames;
    }

    testsupport::TempFolder folder;
    engine::Engine game{{folder.path()}};
};

TEST_F(ReviewServiceTest, AnswersAfterBothTheFrameAndTheTimeLatency) {
    LocalReviewService service({.latencyFrames = 3, .latencySeconds = 0.0f});
    auto request = service.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());  // never inside the call
    EXPECT_EQ(FramesUntilDone(*request), 3);
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    EXPECT_NE(request->Info().token, 0u);

    service.behaviour = {.latencyFrames = 1, .latencySeconds = 0.95f};
    auto launch = service.LaunchReviewFlow(request->Info());
    EXPECT_EQ(FramesUntilDone(*launch), 10);  // 0.1 s frames
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(service.SheetsShown(), 1);
}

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
    auto again = service.LaunchReviewFlow(request->Info());
    auto forged = service.LaunchReviewFlow({12345});
    FramesUntilDone(*forged);
    EXPECT_EQ(first->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(again->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(forged->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(service.SheetsShown(), 1);
}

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

TEST(ReviewServiceSettings, BehaviourComesFromTheSettingsFile) {
    testsupport::TempFolder folder;
    engine::Engine game({folder.path(), {{"review",
                                          {{"latencyFrames", 4},
                                           {"latencySeconds", 1.5},
                                           {"requestError", "InvalidRequest"},
                                           {"launchError", "NoSuchError"}}}}});
    engine::Log::ClearCapture();
    const LocalReviewService::Behaviour behaviour = LocalReviewService::Behaviour::FromSettings();
    EXPECT_EQ(behaviour.latencyFrames, 4);
    EXPECT_FLOAT_EQ(behaviour.latencySeconds, 1.5f);
    EXPECT_EQ(behaviour.requestError, ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(behaviour.launchError, ReviewErrorCode::NoError);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "unknown error name 'NoSuchError'"));

    auto request = engine::Service<engine::ReviewService>().RequestReviewFlow();  // the settings-driven stand-in
    for (int i = 0; i < 30 && !request->IsDone(); ++i) game.Frame(0.1f);
    EXPECT_EQ(request->Error(), ReviewErrorCode::InvalidRequest);
}

}  // namespace
