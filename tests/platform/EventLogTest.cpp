#include <gtest/gtest.h>

#include "platform/engine/SettingsStore.h"
#include "platform/services/EventLog.h"
#include "support/TempFolder.h"

TEST(EventLog, KeepsThisRunsEventsAndStoresThemBesideTheSettings) {
    testsupport::TempFolder dir;
    const auto database = dir / "settings.sqlite";
    engine::SettingsStore store(database);
    store.SetInt("levelIndex", 3);
    {
        engine::EventLog log(database);
        log.Append({"analytics", "event", "level_start", {{"level", "L1"}}});
        log.Append({"ads", "impression", "DefaultInterstitial"});
        ASSERT_EQ(log.Events().size(), 2u);
        EXPECT_EQ(log.Events()[0].params["level"], "L1");
    }
    engine::EventLog reopened(database);
    EXPECT_TRUE(reopened.Events().empty());  // this run has delivered nothing yet
    const auto stored = reopened.StoredEvents();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].service, "ads");
    EXPECT_EQ(stored[1].name, "DefaultInterstitial");
    EXPECT_EQ(stored[0].params, nlohmann::json({{"level", "L1"}}));
    EXPECT_EQ(store.GetInt("levelIndex"), 3);  // the settings table is untouched
}

TEST(EventLog, WithoutADatabaseKeepsEventsInMemory) {
    engine::EventLog log;
    log.Append({"store", "purchase", "remove_ads"});
    EXPECT_EQ(log.Events().size(), 1u);
    EXPECT_TRUE(log.StoredEvents().empty());
}
