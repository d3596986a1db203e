/*
 * With advertising switched off, the sample's calls do nothing and need no controller.
 */
#include "sdk/ads/samples/AdsSample.h"

namespace SDK::Monetization::Ads::Samples {

void AdsSample::Initialize() {}
void AdsSample::ShowRewardedVideo() {}
void AdsSample::OnApplicationFocus(bool /*focused*/) {}

}  // namespace SDK::Monetization::Ads::Samples
