/*
 * Sends events and custom keys through the reports object and reads back what came out, from the
 * captured log and from the registered key store. The engine comes first, then the analytics are
 * started on it, and only then are reports made.
 */
#include "interface/AnalyticsReports.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/analytics/CustomKeys.h"
#include "support/StartedAnalytics.h"
#include "support/TempFolder.h"

namespace {

// Compares whole lines, so a changed order, type or spacing of the parameters counts as not
// logged.
bool Logged(const std::string& line) {
    for (const auto& entry : engine::Log::Captured()) {
        if (entry.text == line) return true;
    }
    return false;
}

TEST(AnalyticsReports, TheControllersReportsReachTheRouterInTheirOrderAndTypes) {
    testsupport::TempFolder dir;
    engine::Engine engine{{dir.path()}};
    testsupport::StartedAnalytics(engine);
    AnalyticsReports reports;
    nlohmann::ordered_json parameters = {{"level_number", 1}, {"level_name", "L1"}, {"reward", true}};
    parameters["time"] = 12.5;
    // 2 to the power of 32, which a 32-bit integer could not hold.
    parameters["big"] = 4294967296LL;
    parameters["list"] = {1, 2};
    reports.ReportEvent("level_end", parameters);
    reports.ReportEvent("start_app", nullptr);
    EXPECT_TRUE(Logged("Report event: level_end (  level_number = 1  level_name = L1  reward = True  time = 12.5  "
                       "big = 4294967296  list = [1,2]  )"));
    EXPECT_TRUE(Logged("Report event: start_app"));

    // The flag decides about the log line only: the key passed with false must stay out of the log
    // and still be stored.
    reports.SetCustomKey("current_level", "L1", true);
    reports.SetCustomKey("is_level_started", "True", false);
    EXPECT_TRUE(Logged("Firebase set custom key (current_level = L1)"));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Info, "is_level_started"));
    EXPECT_EQ(engine::Service<engine::CustomKeys>().All().at("is_level_started"), "True");
}

}  // namespace
