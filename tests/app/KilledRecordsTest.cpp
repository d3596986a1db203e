// The SDK layer's records across kills: a purchase, and the start-up reports, killed at every write and
// sync of the database (the files as a kill at that moment leaves them, which covers a kill right after
// any log line) and started again on what was left: never lost, never delivered or reported twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "gameplay/PrefsKeys.h"
#include "platform/engine/SettingsStore.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/store/ReceiptVault.h"
#include "sdk/analytics/AnalyticsController.h"
#include "support/FrozenFolders.h"
#include "support/GameSession.h"
#include "support/PurchaseSession.h"

using nlohmann::json;
using testsupport::BuyRemoveAds;
using testsupport::FaultInjectingVfs;
using testsupport::FrozenFolders;
using testsupport::GameSession;
using testsupport::PurchaseReportSettings;
using testsupport::RouterListensToPurchases;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabase = "settings.sqlite";

int Count(const std::vector<engine::DeliveredEvent>& events, const std::string& service, const std::string& kind,
          const std::string& name) {
    int n = 0;
    for (const auto& event : events) n += event.service == service && event.kind == kind && event.name == name;
    return n;
}

int StoredCount(GameSession& s, const std::string& service, const std::string& kind, const std::string& name) {
    return Count(s.engine().eventLog().StoredEvents(), service, kind, name);
}

// What one purchase of remove-ads leaves in the event log: its own event, the revenue under each purchase
// key (paid impressions use some of the same keys, without a product) and the business events.
struct PurchaseRecords {
    int success = 0;
    int revenue = 0;
    int business = 0;
    bool operator==(const PurchaseRecords&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PurchaseRecords& r) {
    return out << "{success " << r.success << ", revenue " << r.revenue << ", business " << r.business << "}";
}

PurchaseRecords Stored(GameSession& s) {
    PurchaseRecords records;
    for (const engine::DeliveredEvent& event : s.engine().eventLog().StoredEvents()) {
        if (event.service == "analytics" && event.kind == "event") {
            records.success += event.name == "no_ads_success";
            records.revenue += event.params.value("product", "") == "remove_ads";
        }
        records.business += event.service == "gameplay-analytics" && event.kind == "business";
    }
    return records;
}

bool Logged(const std::string& text) {
    for (const engine::LogEntry& line : engine::Log::Captured()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(KilledRecords, APurchaseKilledAtAnyWriteIsDeliveredAndReportedExactlyOnce) {
    FaultInjectingVfs vfs;
    GameSession s(PurchaseReportSettings());
    ASSERT_TRUE(RouterListensToPurchases(s));
    FrozenFolders frozen(vfs);
    ASSERT_TRUE(BuyRemoveAds(s));
    frozen.Stop();
    ASSERT_TRUE(s.game().RemoveAds());
    const PurchaseRecords once = Stored(s);
    ASSERT_EQ(once, (PurchaseRecords{1, 2, 2}));
    const std::vector<FrozenFolders::Copy>& copies = frozen.copies();
    int bought = 0;
    for (const FrozenFolders::Copy& copy : copies) {
        const bool charged = !engine::ReceiptVault(copy.folder / kDatabase).Records().empty();
        bought += charged;
        const std::string at = "killed right after: " + copy.afterLine;
        ASSERT_TRUE(s.RestartOn(copy.folder)) << at;
        ASSERT_TRUE(RouterListensToPurchases(s)) << at;
        ASSERT_TRUE(s.StepUntil([] { return Logged("IAP restored."); })) << at;
        s.Frames(5);
        EXPECT_EQ(s.game().RemoveAds(), charged) << at;
        EXPECT_EQ(Stored(s), charged ? once : PurchaseRecords{}) << at;
        const engine::ReceiptVault vault(s.prefs().File());
        for (const engine::ReceiptRecord& receipt : vault.Records()) {
            EXPECT_TRUE(receipt.acknowledged) << at;
        }
    }
    EXPECT_GT(bought, 0) << "some copy came after the store's receipt";
    EXPECT_LT(bought, static_cast<int>(copies.size())) << "some copy came before it";
}

// The start-up records of a copy: the keys the loader writes, the pending list, and the start-up events
// reported; and what it owes of "start_app" (reported, or kept to be reported at the next start).
struct StartRecords {
    std::string state;
    int startsOwed = 0;
};

StartRecords StartRecordsIn(const fs::path& folder) {
    engine::SettingsStore prefs(folder / kDatabase);
    engine::EventLog log(folder / kDatabase);
    const std::vector<engine::DeliveredEvent> events = log.StoredEvents();
    StartRecords records;
    records.startsOwed = Count(events, "analytics", "event", "start_app");
    const std::string pending = prefs.GetString(PrefsKeys::PendingStartEvents, "[]");
    for (const json& entry : json::parse(pending, nullptr, false)) {
        records.startsOwed += entry == json::array({"event", "start_app"});
    }
    records.state = pending;
    for (const char* key : {PrefsKeys::FirstStart, PrefsKeys::TermsAccepted, PrefsKeys::AskForConsent}) {
        records.state += fmt::format(" {0}", prefs.GetInt(key, -1));
    }
    for (const char* name : {"install_app", "terms_accepted"}) {
        records.state += fmt::format(" {0}/{1}", Count(events, "analytics", "event", name),
                                     Count(events, "gameplay-analytics", "design", name));
    }
    records.state += fmt::format(" {0}", records.startsOwed);
    return records;
}

// Copies whose start-up records match one already restarted are left out, unless PENSTROKE_KILLS=all
// asks for every one (a few minutes under the sanitizers).
bool EveryKill() {
    const char* kills = std::getenv("PENSTROKE_KILLS");
    return kills && std::string_view(kills) == "all";
}

// Play is tapped at the start view's first frame, before the router is up, so the reports go through the
// pending list; the restart taps it again once the router is up.
TEST(KilledRecords, AStartKilledAtAnyWriteReportsInstallAndTermsOnceAndEveryStart) {
    FaultInjectingVfs vfs;
    FrozenFolders frozen(vfs);
    GameSession s({}, {}, false);
    ASSERT_FALSE(SDK::Analytics::AnalyticsController::Instance()->IsInitialized());
    ASSERT_TRUE(s.runner().Tap("PlayButton"));
    ASSERT_TRUE(s.StepUntil([] { return SDK::Analytics::AnalyticsController::Instance()->IsInitialized(); }));
    s.Seconds(1.0f);
    frozen.Stop();
    ASSERT_FALSE(frozen.copies().empty());
    std::set<std::string> restarted;
    for (const FrozenFolders::Copy& copy : frozen.copies()) {
        const std::string at = "killed right after: " + copy.afterLine;
        const StartRecords records = StartRecordsIn(copy.folder);
        if (!restarted.insert(records.state).second && !EveryKill()) continue;
        ASSERT_TRUE(s.RestartOn(copy.folder)) << at;
        ASSERT_TRUE(s.PressPlay()) << at;
        s.Seconds(1.0f);
        for (const char* kind : {"install_app", "terms_accepted"}) {
            EXPECT_EQ(StoredCount(s, "analytics", "event", kind), 1) << kind << ", " << at;
            EXPECT_EQ(StoredCount(s, "gameplay-analytics", "design", kind), 1) << kind << ", " << at;
        }
        EXPECT_EQ(StoredCount(s, "analytics", "event", "start_app"), records.startsOwed + 1) << at;
        EXPECT_FALSE(s.prefs().HasKey(PrefsKeys::PendingStartEvents)) << at;
    }
    EXPECT_GE(restarted.size(), 4u) << "the copies span the first start, the tap and the router coming up";
}

}  // namespace
