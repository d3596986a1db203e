#pragma once
// The objects that live for the whole run: the sound manager and the SDK controllers, each on its own
// object. The start-up scene creates them and they are carried into the game scene; a scene that finds
// them in place uses those.
#include "gameplay/SdkControllerDeclarations.h"

namespace engine {
class Scene;
}
class SoundManager;

struct SdkControllers {
    SDK::Analytics::AnalyticsController* analytics = nullptr;
    SDK::Monetization::Ads::AdsController* ads = nullptr;
    SDK::Monetization::IAP::IAPController* iap = nullptr;
};

SoundManager* CarriedSoundManager(engine::Scene& scene);
SdkControllers CarriedControllers(engine::Scene& scene);
