#pragma once
// With the analytics router's debug keys on, the advertising controller's lookups that found nothing,
// its errors and the advertising id become the router's custom keys "<package>_Ads_...", from the
// router's start on.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "sdk/SDKController.h"

namespace SDK::Analytics {
class AnalyticsController;
}

namespace SDK::Monetization::Ads {

class AdsController;

class AdDiagnosticKeys {
public:
    void UseAnalytics(Analytics::AnalyticsController* analytics);
    // Watches `ads` once the router is up; nothing without a router or its debug keys.
    void Start(AdsController& ads);

private:
    void Watch(AdsController& ads);
    void Set(const char* suffix, const std::string& value) const;

    Handed<Analytics::AnalyticsController> analytics_;
    engine::Connection analyticsInitialized_;
    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Monetization::Ads
