/*
 * Mirrors a few advertising events into custom keys of the analytics router. The router has to be
 * handed over before Start, which subscribes to the router's initialisation; only that event makes
 * Watch subscribe to the controller. Events raised earlier leave no key.
 */
#include "sdk/ads/AdDiagnosticKeys.h"

#include "sdk/SDKTools.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Monetization::Ads {

void AdDiagnosticKeys::UseAnalytics(Analytics::AnalyticsController* analytics) {
    analytics_ = Handed<Analytics::AnalyticsController>(analytics);
}

void AdDiagnosticKeys::Start(AdsController& ads) {
    auto* analytics = analytics_.get();
    if (!analytics || !analytics->DebugKeys) return;
    // The handler keeps a reference to `ads`, which therefore has to outlive this connection.
    analyticsInitialized_ = analytics->OnInitialize.Connect([this, &ads] { Watch(ads); });
}

void AdDiagnosticKeys::Watch(AdsController& ads) {
    connections_.push_back(ads.OnGetAdvertissingId.Connect([this](std::string id) { Set("_Ads_AdvertissingId", id); }));
    connections_.push_back(ads.OnGetNullCurrentPlacement.Connect(
        [this](AdType type) { Set("_Ads_OnGetNullCurrentPlacement", AdTypeName(type)); }));
    connections_.push_back(
        ads.OnGetNullPlacement.Connect([this](std::string name) { Set("_Ads_OnGetNullPlacement", name); }));
    // Only the format is recorded; the error text is left out.
    connections_.push_back(
        ads.OnError.Connect([this](AdType type, std::string) { Set("_Ads_OnError", AdTypeName(type)); }));
}

// The router is asked for again at each event, so a missing one just means no key. The suffix
// "_Ads_OnError" gives the key "SDK Tools_Ads_OnError".
void AdDiagnosticKeys::Set(const char* suffix, const std::string& value) const {
    if (auto* analytics = analytics_.get()) {
        analytics->SetCustomKey(std::string(SDKTools::packageName) + suffix, value, true);
    }
}

}  // namespace SDK::Monetization::Ads
