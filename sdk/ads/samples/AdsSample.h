#pragma once
// How a scene uses the advertising controller: a line for every ad event, the controller started, a
// rewarded video asked for and shown once it is ready, an app-open ad when the player comes back.
// Nothing in the game uses it.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace SDK::Monetization::Ads {
class AdsController;
}

namespace SDK::Monetization::Ads::Samples {

class AdsSample : public engine::Component {
public:
    // The controller, set by authoring. Without one each operation writes a warning and does nothing.
    AdsController* ads = nullptr;

    // The event lines, then the controller's start.
    void Initialize();
    // Waits up to 5 s for the rewarded placement and shows it when it is ready.
    void ShowRewardedVideo();

protected:
    void OnApplicationFocus(bool focused) override;

private:
    bool HasController() const;

    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Monetization::Ads::Samples
