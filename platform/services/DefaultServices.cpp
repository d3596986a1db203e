/*
 * Fills a service registry with the local and headless implementations of the platform's services.
 * Most take their behaviour from the settings, which are read while the registry is being filled,
 * so those must be in place before the call. A running engine lends its event log and the path of
 * its prefs file; without one, a new log and an empty path stand in.
 */
#include "platform/services/DefaultServices.h"

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SortingLayer.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/attribution/Attribution.h"
#include "platform/services/analytics/CustomKeys.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/gameplayanalytics/GameplayAnalytics.h"
#include "platform/services/system/Haptics.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/services/analytics/LocalAnalyticsClient.h"
#include "platform/services/store/LocalStore.h"
#include "platform/services/review/ReviewService.h"
#include "platform/services/social/Social.h"
#include "platform/services/system/System.h"

namespace engine {

void InstallDefaultServices(ServiceRegistry& registry) {
    if (Engine::Running()) {
        // The engine's own log is passed by reference and shared, whereas Install receives
        // ownership of a new object.
        registry.Use<EventLog>(Engine::Get().eventLog());
    } else {
        registry.Install(std::make_unique<EventLog>());
    }
    registry.Install(std::make_unique<CustomKeys>());
    registry.Install(std::make_unique<RandomSource>(RandomSource::SeedFromSettings()));
    registry.Install(std::make_unique<ScreenSize>(ScreenSize::FromSettings()));
    registry.Install(std::make_unique<PointerState>());
    // A new list holding just "Default", so layers registered with another registry do not carry
    // over.
    registry.Install(std::make_unique<SortingLayerNames>());
    // The explicit type argument registers the object under its interface, so code asks for
    // SystemServices without knowing the implementation; the same holds for the other calls that
    // name a type.
    registry.Install<SystemServices>(std::make_unique<HeadlessSystemServices>(
        Setting<std::string>("/system/productName", "Penstroke"),
        RuntimePlatformFromName(Setting<std::string>("/system/platform", "Android"))));
    registry.Install<AudioBackend>(std::make_unique<HeadlessAudioBackend>());
    registry.Install<HapticsDevice>(std::make_unique<LocalHapticsDevice>(LocalHapticsDevice::Behaviour::FromSettings()));
    registry.Install(std::make_unique<HapticsSwitch>());
    registry.Install<ReviewService>(std::make_unique<LocalReviewService>(LocalReviewService::Behaviour::FromSettings()));
    // Read once and given to both store objects, so they work from the same behaviour.
    const LocalStoreBehaviour store = LocalStoreBehaviour::FromSettings();
    registry.Install<StoreServices>(std::make_unique<LocalStoreServices>(store));
    registry.Install<StorePurchasing>(std::make_unique<LocalStore>(
        store, Engine::Running() ? Engine::Get().prefs().File() : std::filesystem::path()));
    registry.Install<AnalyticsClient>(std::make_unique<LocalAnalyticsClient>(
        LocalAnalyticsClient::Behaviour::FromSettings(), LocalRemoteConfig::Behaviour::FromSettings()));
    registry.Install<GameplayAnalyticsClient>(
        std::make_unique<LocalGameplayAnalytics>(LocalGameplayAnalytics::Behaviour::FromSettings()));
    registry.Install<SocialClient>(std::make_unique<LocalSocialService>(LocalSocialService::Behaviour::FromSettings()));
    registry.Install<AttributionClient>(
        std::make_unique<LocalAttributionService>(LocalAttributionService::Behaviour::FromSettings()));
    registry.Install<AdMediationService>(std::make_unique<LocalAdNetwork>(LocalAdNetwork::Behaviour::FromSettings()));
}

}  // namespace engine
