// The connection check against a probe served on the loopback interface: the no-connection popup follows
// the probe's answers, probing stops once one succeeds, and a probe slower than the time-out is no answer.
#include <gtest/gtest.h>

#include "support/GameManagerInspector.h"
#include "support/GameSession.h"
#include "support/LoopbackHttpServer.h"

using testsupport::GameSession;
using testsupport::HttpRoute;
using testsupport::LoopbackHttpServer;

namespace {

class ConnectionCheck : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    // The probe is the only web request: without revenue keys there are no currency feeds to download.
    GameSession s{{{"connection", {{"probeUrl", server.Url("/probe")}}},
                   {"analytics",
                    {{"adRevenueKeys", nlohmann::json::array()}, {"iapRevenueKeys", nlohmann::json::array()}}}}};

    bool PopupShown() { return s.engine().scene().Find("NoConnectionPopup") != nullptr; }
    std::size_t Probes() const { return server.Requests().size(); }
    // Steps until the game has the answer to probe number `n`; the wait ends with the probe's time-out.
    bool AnswerTo(std::size_t n) {
        for (int frame = 0; frame < 10'000'000; ++frame) {
            if (Probes() >= n && s.engine().web().PendingCount() == 0) return true;
            s.Frames(1);
        }
        return false;
    }
    // The next level opens, which starts a check.
    void RequireTheInternet() {
        GameManagerInspector::RequireInternet(s.game(), true);
        ASSERT_TRUE(s.SolveAndMoveOn());
    }
};

}  // namespace

TEST_F(ConnectionCheck, TwoFailedProbesThenASuccessShowThePopupUntilTheSuccessAndStopProbing) {
    server.SetRoute("/probe", {.status = 500});
    RequireTheInternet();
    ASSERT_TRUE(AnswerTo(1));
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(s.game().InternetConnection());
    ASSERT_TRUE(AnswerTo(2));
    EXPECT_TRUE(PopupShown());
    server.SetRoute("/probe", {.status = 200, .body = "ok"});
    ASSERT_TRUE(AnswerTo(3));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(s.game().InternetConnection());
    s.Seconds(3.0f);
    EXPECT_EQ(Probes(), 3u);
}

TEST_F(ConnectionCheck, AProbeSlowerThanFiveSecondsCountsAsNoConnection) {
    server.SetRoute("/probe", {.status = 200, .body = "late", .delayMs = 6000});
    RequireTheInternet();
    ASSERT_TRUE(AnswerTo(1));
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(s.game().InternetConnection());
}

TEST_F(ConnectionCheck, WithoutTheNetworkEveryProbeFailsAndNoneIsSentWhenTheInternetIsNotRequired) {
    s.engine().web().SetNetworkEnabled(false);
    RequireTheInternet();
    ASSERT_TRUE(s.StepUntil([&] { return PopupShown(); }));
    s.engine().web().SetNetworkEnabled(true);
    server.SetRoute("/probe", {.status = 204});
    ASSERT_TRUE(AnswerTo(1));
    EXPECT_FALSE(PopupShown());

    GameManagerInspector::RequireInternet(s.game(), false);
    ASSERT_TRUE(s.SolveAndMoveOn());
    s.Seconds(2.0f);
    EXPECT_EQ(Probes(), 1u);
    EXPECT_TRUE(s.game().InternetConnection());
}
