#pragma once
// Purchases through the store's billing: the catalogue, buying, restoring and ownership.
#include <nlohmann/json.hpp>

#include "sdk/SDKController.h"

namespace SDK::Monetization::IAP {

class IAPController : public SDKController {
public:
    // The single instance, set by Initialize; null before and once it is destroyed.
    static IAPController* Instance();

    // Authoring: sets the purchase switch.
    static void ApplySDK(const nlohmann::json& iapSettings);
};

}  // namespace SDK::Monetization::IAP
