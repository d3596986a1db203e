// Advertising switched off: the controller exists so the game needs no build switch of its own, but
// it never initialises, never shows an ad and answers every query with false or nothing.
#include "sdk/ads/AdsController.h"

namespace SDK::Monetization::Ads {
// As with advertising on, the instance is the controller once Initialize has run, so a lookup by
// instance and one by type agree.
namespace {
AdsController* g_instance = nullptr;
}

AdsController::AdsController() = default;
AdsController::~AdsController() { OnDestroy(); }
AdsController* AdsController::Instance() { return g_instance; }

void AdsController::Configure(const nlohmann::json& /*adsSettings*/) {}
void AdsController::SetPlacements(std::vector<Placement> /*placements*/) {}
void AdsController::SetRemoveAds(bool /*value*/) {}
bool AdsController::IsAppOpenDelayed() const { return false; }
std::string AdsController::GetAdUnit(AdType /*adType*/) const { return {}; }

bool AdsController::IsReady(const Placement& /*placement*/) const { return false; }
bool AdsController::IsReady(const std::string& /*placement*/) { return false; }
bool AdsController::IsEnabled(AdType /*adType*/) const { return false; }
void AdsController::EnableAd(AdType /*adType*/, bool /*enable*/) {}
bool AdsController::Skip(const Placement& /*placement*/) const { return false; }
void AdsController::SkipAd(std::vector<AdType> /*types*/) {}
bool AdsController::IsDelayed(const Placement& /*placement*/) const { return false; }
void AdsController::DropDelay(AdType /*adType*/) {}
bool AdsController::IsRemovedAds(const Placement& /*placement*/) const { return false; }

void AdsController::UseAnalytics(Analytics::AnalyticsController* /*analytics*/) {}
void AdsController::Initialize() { g_instance = this; }
std::string AdsController::GetAndroidAdvertiserId() { return {}; }
const Placement* AdsController::GetPlacement(const std::string& /*placement*/) { return nullptr; }
const Placement* AdsController::GetCurrentPlacement(AdType /*type*/) { return nullptr; }

void AdsController::Request(const Placement& /*placement*/) {}
void AdsController::Request(const std::string& /*placement*/) {}
void AdsController::Request(const std::string& /*placement*/, float /*timeout*/, IsReadyCallback isReady) {
    if (isReady) isReady(false);
}
void AdsController::RequestAll() {}

void AdsController::Show(const std::string& /*placement*/) {}
void AdsController::Show(const Placement& /*placement*/, std::function<void()> /*callback*/) {}
void AdsController::Show(const std::string& /*placement*/, SuccessCallback success) {
    if (success) success(false);
}
void AdsController::Show(const std::string& /*placement*/, SuccessAndRewardedCallback successAndRewarded) {
    if (successAndRewarded) successAndRewarded(false, false);
}

void AdsController::Hide(const Placement& /*placement*/) {}
void AdsController::HideAll() {}
void AdsController::Destroy(const Placement& /*placement*/) {}
void AdsController::DestroyAll() {}
void AdsController::ShowMediationDebuger() {}

void AdsController::Awake() {}
void AdsController::Update() {}
void AdsController::OnApplicationPause(bool /*paused*/) {}
void AdsController::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace SDK::Monetization::Ads
