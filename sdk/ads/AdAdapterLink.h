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
    // The controller's reactions to the adapter's events, subscribed in this order.
    struct Reactions {
        void (AdsController::*error)(AdType type, const std::string& unit, const std::string& error);
        void (AdsController::*loaded)(AdType type, const std::string& unit);
        void (AdsController::*click)(Placement& placement);
        void (AdsController::*open)(Placement& placement);
        void (AdsController::*close)(Placement& placement);
        void (AdsController::*reward)(Placement& placement);
        void (AdsController::*paid)(const Placement* placement, const Revenue& revenue);
        void (AdsController::*ready)();
        // The format's current placement, or null.
        Placement* (AdsController::*current)(AdType type);
    };

    // Null until consent is passed.
    AdProvider* Adapter() const { return adapter_; }
    void SetConsent(bool consent) {
        consentPassed_ = true;
        consent_ = consent;
    }
    // Starts the adapter on `ads` once consent is passed; without `waitForConsent` at once, with consent
    // false whatever was passed.
    void Start(AdsController& ads, bool waitForConsent, Reactions reactions);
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
    Reactions reactions_{};
    AdProvider* adapter_ = nullptr;
    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Monetization::Ads
