#pragma once
// All advertising goes through this one component: placements by name, pacing and gating, the
// provider adapter and the ad lifecycle.
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/SDKController.h"

namespace SDK::Monetization::Ads {

class AdsController : public SDKController {
public:
    enum class Provider { None = 0, AdMob = 1, Ironsource = 2, CleverAds = 3, ApplovinMAX = 4 };

    // The single instance, set by Initialize; null before and once it is destroyed.
    static AdsController* Instance();

    // Authoring: sets the advertising switches from the "ads" settings section.
    static void ApplySDK(const nlohmann::json& adsSettings);
};

const char* ProviderName(AdsController::Provider provider);

}  // namespace SDK::Monetization::Ads
