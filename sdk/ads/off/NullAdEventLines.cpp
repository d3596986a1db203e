#include "sdk/ads/AdEventLines.h"

namespace SDK::Monetization::Ads {

// The null controller raises no event: there is nothing to write.
std::vector<engine::Connection> WriteAdEventLines(AdsController& /*ads*/,
                                                  std::function<void(const Placement&)> /*afterClose*/,
                                                  std::function<void(AdType)> /*afterLoaded*/) {
    return {};
}

}  // namespace SDK::Monetization::Ads
