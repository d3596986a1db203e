// Advertising switched off: the helper has nothing to listen to.
#include "sdk/ads/AdsHelper.h"

namespace SDK::Monetization::Ads {

void AdsHelper::Start() {}
void AdsHelper::OnApplicationFocus(bool /*focused*/) {}

}  // namespace SDK::Monetization::Ads
