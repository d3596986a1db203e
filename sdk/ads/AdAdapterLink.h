#pragma once
// The provider adapter behind the advertising controller: added to the controller's object once the
// user's consent is passed, initialised with the configured ids, and its events handed to the
// controller's reactions, those of one placement with the format's current placement.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

class AdProvider;
class AdsController;

class AdAdapterLink {
public:
    // Null until consent is passed.
    AdProvider* Adapter() const { return adapter_; }
    void SetConsent(bool consent) {
        consentPassed_ = true;
        consent_ = consent;
    }
    // Starts the adapter on `ads` once consent is passed; without `waitForConsent` at once, with consent
    // false whatever was passed. The adapter's events go to the controller's reactions.
    void Start(AdsController& ads, bool waitForConsent);
    bool Started() const { return ads_ != nullptr; }
    // The adapter's unit id of the format; "" (with a warning) before the adapter exists.
    std::string AdUnit(AdType type) const;
    void ShowMediationDebugger() const;

private:
    engine::Routine StartWhenConsented();
    void Wire();

    bool consentPassed_ = false;
    bool consent_ = false;
    AdsController* ads_ = nullptr;
    AdProvider* adapter_ = nullptr;
    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Monetization::Ads
