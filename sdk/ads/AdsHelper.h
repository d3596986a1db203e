#pragma once
// The game's listener of the advertising controller: a line for every ad event, a reload of every
// placement after each close, the banner shown whenever it has loaded, and an app-open ad whenever
// the player comes back to the app, with the foreground and background switches reported to analytics.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace SDK::Analytics {
class AnalyticsController;
}

namespace SDK::Monetization::Ads {

class AdsController;

class AdsHelper : public engine::Component {
public:
    static constexpr const char* kGameSessionKey = "gameSession";

    AdsController* ads = nullptr;
    Analytics::AnalyticsController* analytics = nullptr;

    void Start() override;
    void OnApplicationFocus(bool focused) override;

private:
    void Report(const char* event) const;

    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Monetization::Ads
