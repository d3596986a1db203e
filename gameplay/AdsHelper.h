#pragma once
// Listens to the advertising controller for the game: a console line for every ad event, every placement
// requested again after a close, the banner shown as soon as it has loaded, and an app-open advertisement
// when the player comes back to the game, with the foreground and background switches reported.
#include <vector>

#include "platform/engine/Component.h"
#include "gameplay/SdkControllerDeclarations.h"
#include "platform/engine/Event.h"


class AdsHelper : public engine::Component {
public:
    SDK::Monetization::Ads::AdsController* ads = nullptr;
    SDK::Analytics::AnalyticsController* analytics = nullptr;

    void Start() override;
    void OnApplicationFocus(bool focused) override;

private:
    void Report(const char* event) const;

    std::vector<engine::Connection> connections_;
};
