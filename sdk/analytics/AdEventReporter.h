#pragma once
// The advertising controller's notifications as the analytics router's automatic ad events
// ("ad_" + type name + "_" + action), and the guard that keeps game events off those keys.
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace SDK::Monetization::Ads {
class AdsController;
}

namespace SDK::Analytics {

class AnalyticsController;

class AdEventReporter {
public:
    explicit AdEventReporter(AnalyticsController& router) : router_(router) {}

    // Sets the router's ad-type names and subscribes to `ads`, in place of the subscriptions before.
    void ListenTo(Monetization::Ads::AdsController& ads);
    // The key is one of the automatic ad events.
    bool IsAdEventKey(const std::string& key) const;

private:
    AnalyticsController& router_;
    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Analytics
