/*
 * Puts the analytics and ads components on one carried-over object, using that object's presence
 * in the scene as the guard against a second start.
 */
#include "app/SdkStart.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"

namespace scenes {
namespace {

// Stored by the start view; the consent switch starts on.
constexpr const char* kAllowConsentKey = "allowConsent";

}  // namespace

void StartSdkControllers(engine::Scene& scene) {
    using SDK::Analytics::AnalyticsController;
    using SDK::Monetization::Ads::AdsController;
    if (scene.Find(kSdkObjectName)) return;
    engine::GameObject* sdk = scene.CreateObject(kSdkObjectName);
    engine::SceneManager::CarryOver(sdk);
    // An analytics instance made elsewhere is kept, so this object may carry ads alone.
    if (!AnalyticsController::Instance()) sdk->AddComponent<AnalyticsController>()->Initialize();
    auto* ads = sdk->AddComponent<AdsController>();
    ads->ConfigureFromSettings();
    // With nothing stored the read gives 1, so consent counts as given until a 0 is saved.
    ads->SetConsent(engine::Prefs().GetInt(kAllowConsentKey, 1) != 0);
    ads->Initialize();
}

}  // namespace scenes
