#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {
namespace {
AdsController* g_instance = nullptr;
}

AdsController* AdsController::Instance() { return g_instance; }

}  // namespace SDK::Monetization::Ads
