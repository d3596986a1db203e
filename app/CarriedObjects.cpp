/*
 * Finds or creates the sound manager and the three SDK controllers. The sound manager is found
 * through its static Instance, the controllers by a search of the given scene. A new object goes
 * to SceneManager::CarryOver before its component is added, and the controllers are linked to each
 * other only once all three exist.
 */
#include "app/CarriedObjects.h"

#include "interface/SoundManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"

namespace {

// Effects by index: 0 solved, 1 unused, 2 click, 3 failed stroke.
void ConfigureSounds(SoundManager& sound) {
    const auto click = engine::AudioClips::Load("Sounds/Click");
    // The position in this list is the effect's index, so the order must stay; the click clip is
    // loaded once and fills both 1 and 2.
    sound._sounds = {engine::AudioClips::Load("Sounds/Solved"), click, click, engine::AudioClips::Load("Sounds/Fail")};
    sound._musicTracks = {engine::AudioClips::Load("Sounds/Music")};
}

// `made` is set when the controller is new here.
template <typename Controller>
Controller* Carried(engine::Scene& scene, const char* name, bool& made) {
    // A found controller leaves `made` as it was, so one flag gathers the result of several calls.
    if (auto* existing = scene.FindObjectOfType<Controller>(true)) return existing;
    made = true;
    engine::GameObject* object = scene.CreateObject(name);
    engine::SceneManager::CarryOver(object);
    return object->AddComponent<Controller>();
}

}  // namespace

SoundManager* CarriedSoundManager(engine::Scene& scene) {
    if (SoundManager::Instance) return SoundManager::Instance;
    engine::GameObject* object = scene.CreateObject("SoundManager");
    engine::SceneManager::CarryOver(object);
    auto* sound = object->AddComponent<SoundManager>();
    ConfigureSounds(*sound);
    return sound;
}

// Analytics first: advertising and purchases report through it, and it reports on them. Controllers
// carried in are wired already.
SdkControllers CarriedControllers(engine::Scene& scene) {
    bool made = false;
    // Items in braces are evaluated left to right, which is what puts analytics first.
    const SdkControllers sdk{Carried<SDK::Analytics::AnalyticsController>(scene, "AnalyticsController", made),
                             Carried<SDK::Monetization::Ads::AdsController>(scene, "AdsController", made),
                             Carried<SDK::Monetization::IAP::IAPController>(scene, "IAPController", made)};
    // One new controller is enough for all three links to be made again.
    if (!made) return sdk;
    sdk.ads->UseAnalytics(sdk.analytics);
    sdk.iap->UseAnalytics(sdk.analytics);
    sdk.analytics->ReportOn(sdk.ads, sdk.iap);
    return sdk;
}
