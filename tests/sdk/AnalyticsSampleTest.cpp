/*
 * Runs the analytics sample component against a router in a simulated engine world and checks what
 * the services receive. One test follows an event from the router's queue through start-up to
 * delivery, then the later reports and the remote values. The other uses a sample whose router
 * pointer is null.
 */
#include "sdk/analytics/samples/AnalyticsSample.h"

#include <gtest/gtest.h>

#include "AnalyticsSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/analytics/CustomKeys.h"
#include "sdk/analytics/AnalyticsController.h"
#include "support/EngineWorld.h"

using nlohmann::json;
using SDK::Analytics::AnalyticsController;
using SDK::Analytics::Samples::AnalyticsSample;

namespace {

// The initialisers run in declaration order and build on the members above them: the world gives
// the object, the object the router, and the router goes into the sample. Reordering them would
// read a pointer that is not set yet.
class AnalyticsSampleTest : public ::testing::Test {
protected:
    // The section's 9 for b competes with the declared default of 3, so reading b later shows
    // which one wins.
    testsupport::EngineWorld world{testsupport::AnalyticsSettings({}, {{"values", {{"b", 9}}}})};
    engine::GameObject* object = world.engine().scene().CreateObject("Analytics");
    AnalyticsController* router = object->AddComponent<AnalyticsController>();
    AnalyticsSample* sample = SampleOn(router);

    AnalyticsSample* SampleOn(AnalyticsController* analytics) {
        auto* s = object->AddComponent<AnalyticsSample>();
        s->analytics = analytics;
        return s;
    }
};

TEST_F(AnalyticsSampleTest, EachOperationReachesItsRouterFeature) {
    sample->ReportEvent();  // before start-up: queued by the router
    sample->Initialize();
    ASSERT_TRUE(world.StepUntil([&] { return router->IsInitialized() && router->IsFetchedRemoteConfig(); }));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "OnInitialize Analytics"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "OnFetchRemoteConfig Analytics"));
    const auto events = world.Delivered("analytics", "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "some_event");
    EXPECT_EQ(events[0].params, json({{"qwerty", "lorem ipsum"}}));

    sample->ReportPesource();
    sample->ReportProgression();
    sample->SetCustomKey();
    const auto resources = world.Delivered("gameplay-analytics", "resource");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].params["currency"], "BeamBooster");
    EXPECT_EQ(resources[0].params["itemId"], "BeamBoosterPack");
    const auto progressions = world.Delivered("gameplay-analytics", "progression");
    ASSERT_EQ(progressions.size(), 1u);
    EXPECT_EQ(progressions[0].params["progression1"], "Woorld1");
    EXPECT_EQ(progressions[0].params["progression2"], "Level1");
    EXPECT_EQ(progressions[0].params["score"], 15);
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("player_skin"), "default");

    EXPECT_EQ(sample->GetRemoteConfigInt("b"), 9);
    // The default for a is the text "true", which is no integer, so the read throws instead of
    // giving 0.
    EXPECT_THROW(sample->GetRemoteConfigInt("a"), SDK::Analytics::RemoteConfig::RemoteConfigError);
}

TEST_F(AnalyticsSampleTest, WithoutARouterEachOperationSaysSoAndDoesNothing) {
    AnalyticsSample* unset = SampleOn(nullptr);
    unset->Initialize();
    unset->ReportEvent();
    EXPECT_EQ(unset->GetRemoteConfigInt("b"), 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "AnalyticsSample: no analytics router is set"));
    // The fixture's router has not been started and would have queued an event, so an empty queue
    // shows that none reached it.
    EXPECT_TRUE(router->DelayedEvents().empty());
}

}  // namespace
