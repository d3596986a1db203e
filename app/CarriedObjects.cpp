/*
 * Hands a scene the sound manager and SDK controllers that outlast it, creating whichever are not
 * there yet. Both entry points look for an existing one first, so calling them again from a later
 * scene gives back the same objects. A new object is marked to be carried over before its
 * component is added.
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
    // The position in this list is the effect's index, so the unused slot 1 is filled with the
    // click to keep click at 2 and failure at 3.
    sound._sounds = {engine::AudioClips::Load("Sounds/Solved"), click, click, engine::AudioClips::Load("Sounds/Fail")};
    sound._musicTracks = {engine::AudioClips::Load("Sounds/Music")};
}

template <typename Controller>
Controller* Carried(engine::Scene& scene, const char* name) {
    if (auto* existing = scene.FindObjectOfType<Controller>(true)) return existing;
    engine::GameObject* object = scene.CreateObject(name);
    engine::SceneManager::CarryOver(object);
    return object->AddComponent<Controller>();
}

}  // namespace

SoundManager* CarriedSoundManager(engine::Scene& scene) {
    // An existing manager is returned as it is; the clips are loaded only when one is created.
    if (SoundManager::Instance) return SoundManager::Instance;
    engine::GameObject* object = scene.CreateObject("SoundManager");
    engine::SceneManager::CarryOver(object);
    auto* sound = object->AddComponent<SoundManager>();
    ConfigureSounds(*sound);
    return sound;
}

SdkControllers CarriedControllers(engine::Scene& scene) {
    // The values fill SdkControllers by position, and braces evaluate them left to right, so the
    // controllers are also created in this order.
    return {Carried<SDK::Analytics::AnalyticsController>(scene, "AnalyticsController"),
            Carried<SDK::Monetization::Ads::AdsController>(scene, "AdsController"),
            Carried<SDK::Monetization::IAP::IAPController>(scene, "IAPController")};
}
