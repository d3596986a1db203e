#pragma once
// A game session for the tests of purchase reports: what it starts with, when the analytics router hears
// of purchases, and a purchase of remove-ads as the player makes it. Header-only.
#include <nlohmann/json.hpp>

#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"
#include "support/GameSession.h"

namespace testsupport {

// The store confirms every purchase, so its price goes out as the store gave it (no conversion); the
// router does not wait long for advertising.
inline nlohmann::json PurchaseReportSettings() {
    return {{"store", {{"purchaseAnswer", "confirm"}}},
            {"analytics", {{"autoReportRevenueConverter", false}, {"startupTimeoutSeconds", 1}}}};
}

// Past the router's last start-up step, where it starts listening to purchases: the store is up, and
// the router has had longer than its start-up bound to find the advertising controller.
inline bool RouterListensToPurchases(GameSession& session) {
    const bool up = session.StepUntil([] {
        const auto* iap = SDK::Monetization::IAP::IAPController::Instance();
        const auto* router = SDK::Analytics::AnalyticsController::Instance();
        return iap && iap->IsInitialized() && router && router->IsInitialized();
    });
    session.Seconds(1.5f);
    return up;
}

// Taps the remove-ads button and plays on while the store answers.
inline bool BuyRemoveAds(GameSession& session) {
    return session.runner().Load(R"({"actions": [{"tap": "NoAdsButton"}, {"wait": 0.5}]})") && session.runner().Run();
}

}  // namespace testsupport
