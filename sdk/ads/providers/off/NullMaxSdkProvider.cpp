// The mediation adapter switched off: it never reaches a service, so ads never initialise.
#include "sdk/ads/providers/MaxSdkProvider.h"

namespace SDK::Monetization::Ads::Providers {

void MaxSdkProvider::Initialize(bool /*isTest*/, bool /*consent*/, std::string /*apiKey*/,
                                std::vector<std::string> /*testDevices*/, std::string /*appOpen*/,
                                std::string /*banner*/, std::string /*interstitial*/, std::string /*rewarded*/,
                                std::string /*rewardedInterstitial*/, std::string /*mrec*/) {}
bool MaxSdkProvider::IsReady(AdType /*type*/) const { return false; }
void MaxSdkProvider::Request(AdType /*type*/) {}
void MaxSdkProvider::Show(AdType /*type*/) {}
void MaxSdkProvider::Hide(AdType /*type*/) {}
void MaxSdkProvider::ShowMediationDebugger() {}

}  // namespace SDK::Monetization::Ads::Providers
