#pragma once
// How a scene uses the purchase controller: start it, restore on success, buy and query the no-ads
// product. Nothing in the game uses it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "sdk/purchases/IAPController.h"

namespace SDK::Monetization::IAP {

class IAPSample : public engine::Component {
public:
    IAPController* iap = nullptr;
    std::string noAdsID = "no_ads";

    void Initialize();
    void PurchaseNoads();
    bool IsPurchasedNoads() const;

private:
    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Monetization::IAP
