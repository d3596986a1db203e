// The hand-over of the build switches: what the controllers' tables set must be switches the build knows,
// and a list naming any other switch is never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "sdk/SDKController.h"
#include "sdk/SDKTools.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using SDK::SDKController;
using SDK::SDKTools;

bool Known(const std::string& name) {
    const auto known = SDKTools::KnownSwitches();
    return std::find(known.begin(), known.end(), name) != known.end();
}

class SwitchHandOver : public ::testing::Test {
protected:
    SwitchHandOver() {
        SDKController::ResetDefineSymbols();
        engine::Log::ClearCapture();
    }
    ~SwitchHandOver() override { SDKController::ResetDefineSymbols(); }

    testsupport::TempFolder dir;
};

// Every analytics setting on, and each ad provider in turn: whatever a table can add is declared.
TEST_F(SwitchHandOver, EverySwitchATableSetsIsKnown) {
    json analytics = json::object();
    for (const char* flag : {"autoReportAdRevenue", "autoReportIAPRevenue", "firebase", "facebook", "appMetrica",
                             "appsFlyer", "gameAnalytics", "gameAnalytics_ilrd", "velmora",
                             "autoReportRevenueConverter"}) {
        analytics[flag] = true;
    }
    std::vector<std::string> seen;
    for (const char* provider : {"None", "AdMob", "Ironsource", "CleverAds", "ApplovinMAX"}) {
        SDK::Monetization::IAP::IAPController::ApplySDK(json::object());
        SDK::Monetization::Ads::AdsController::ApplySDK({{"provider", provider}});
        SDK::Analytics::AnalyticsController::ApplySDK(analytics);
        ASSERT_TRUE(SDKController::DefineSymbols().has_value());
        for (const std::string& symbol : *SDKController::DefineSymbols()) {
            EXPECT_TRUE(Known(symbol)) << symbol << " (provider " << provider << ")";
            if (std::find(seen.begin(), seen.end(), symbol) == seen.end()) seen.push_back(symbol);
        }
    }
    EXPECT_EQ(seen.size(), 17u) << "the purchase and analytics switches and every provider's";
}

TEST_F(SwitchHandOver, WritesTheListInItsOrder) {
    for (const char* symbol : {"SDK_ANALYTICS", "SDK_MONETIZATION_IAP", "SDK_APPLOVINMAX"}) {
        SDKController::SetDefineSymbols(symbol, true);
    }
    ASSERT_TRUE(SDKTools::CompileScriptingDefines(dir / "Switches.json"));
    const json written = json::parse(std::ifstream(dir / "Switches.json"), nullptr, false);
    EXPECT_EQ(written, json({{"defines", {"SDK_ANALYTICS", "SDK_MONETIZATION_IAP", "SDK_APPLOVINMAX"}}}));
}

// A misspelt switch would fail the build's configuration much later; the tool refuses it at once and keeps
// the file it would have replaced.
TEST_F(SwitchHandOver, AnUndeclaredSwitchIsNotWritten) {
    const std::string before = "{\"defines\": [\"SDK_ANALYTICS\"]}\n";
    std::ofstream(dir / "Switches.json") << before;
    SDKController::SetDefineSymbols("SDK_ANALYTICS", true);
    SDKController::SetDefineSymbols("SDK_ANALYTICS_FIREBSE", true);

    EXPECT_FALSE(SDKTools::CompileScriptingDefines(dir / "Switches.json"));
    EXPECT_EQ(engine::ReadTextFile(dir / "Switches.json").value_or(""), before);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Switch SDK_ANALYTICS_FIREBSE is declared in no SWITCH file"));
}

}  // namespace
