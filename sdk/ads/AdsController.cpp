// The controller's life: initialisation, the adapter's readiness, placement lookup, the engine's
// reactions, hiding and destroying.
#include "sdk/ads/AdsController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Time.h"
#include "platform/services/ads/AdMediation.h"
#include "sdk/ads/AdProvider.h"

namespace SDK::Monetization::Ads {
namespace {

AdsController* g_instance = nullptr;

}  // namespace

AdsController::AdsController() {
    // The reward events are raised from here, when a reward wait ends, and not from OnAdReward, so
    // a closed rewarded ad gets its answer after OnClose.
    waits_.Bind(*this, [this](const Placement& placement, bool earned) {
        (earned ? OnRewarded : OnRewardedFailed).Invoke(placement);
    });
}

// The comparison keeps a controller that was never started from clearing the instance another one
// has set.
AdsController::~AdsController() {
    if (g_instance == this) g_instance = nullptr;
}

AdsController* AdsController::Instance() { return g_instance; }

void AdsController::SetPlacements(std::vector<Placement> placements) {
    // The instance check covers the time between Initialize and the adapter's readiness, when
    // isInitialized_ is still false; isInitialized_ covers the time after that.
    if (g_instance == this || isInitialized_) {
        engine::Log::Warning("Ads: the placements cannot change once the controller has started");
        return;
    }
    placements_.Replace(std::move(placements));
}

std::string AdsController::GetAdUnit(AdType adType) const { return link_.AdUnit(adType); }

void AdsController::UseAnalytics(Analytics::AnalyticsController* analytics) { diagnosticKeys_.UseAnalytics(analytics); }

void AdsController::Initialize() {
    if (isInitialized_) return;
    // Once started, a later call changes nothing: a second adapter would report every ad twice.
    if (link_.Started()) return;
    // Set before the adapter starts, so code that runs during the start can already reach
    // Instance(). From here on SetPlacements refuses a new list.
    g_instance = this;
    removeAds_ = engine::Prefs().GetInt(kRemoveAdsKey, 0) != 0;
    advertisingId_ = GetAndroidAdvertiserId();
    diagnosticKeys_.Start(*this);
    // Last, so that the remove-ads switch and the advertising id are in place before the adapter
    // can report anything.
    link_.Start(*this, initializeOnSetConsent);
}

void AdsController::OnAdapterReady() {
    placements_.ResetCurrent(adProvider()->InitializedAdTypes());
    // IsInitialized() is not yet set by this function when these handlers run, and Request and
    // Show refuse while it is false. RequestAll has the same check, so it must come after the
    // flag; it then asks for every configured placement.
    OnInitialized.Invoke();
    isInitialized_ = true;
    RequestAll();
}

// Without a service or an available id, the event still fires and the result is "". Initialize
// stores the result only after the event, so handlers should use the argument and not
// AdvertisingId().
std::string AdsController::GetAndroidAdvertiserId() {
    engine::AdvertisingIdInfo info;
    if (auto* service = engine::Services().Find<engine::AdMediationService>()) {
        info = service->ReadAdvertisingId();
    } else {
        info.error = "the advertising-id service is not available";
    }
    const std::string id = info.available ? info.id : std::string();
    if (!info.available) engine::Log::Warning("OnAdGetAdvertisingId  error: {0}", info.error);
    OnGetAdvertissingId.Invoke(id);
    return id;
}

// Request and Show by name check isInitialized_ first, so from them an unknown name raises the
// event only after initialisation; GetPlacement and IsReady by name raise it at any time.
Placement* AdsController::FindPlacement(const std::string& name) {
    Placement* placement = placements_.Find(name);
    if (!placement) OnGetNullPlacement.Invoke(name);
    return placement;
}

const Placement* AdsController::GetPlacement(const std::string& placement) { return FindPlacement(placement); }

Placement* AdsController::CurrentPlacement(AdType type) {
    Placement* placement = placements_.Current(type);
    if (!placement) OnGetNullCurrentPlacement.Invoke(type);
    return placement;
}

const Placement* AdsController::GetCurrentPlacement(AdType type) { return CurrentPlacement(type); }

Placement* AdsController::Own(const Placement& placement) { return placements_.Own(placement); }

void AdsController::Hide(const Placement& placement) {
    // The adapter is told only the format, so hiding one placement does not single it out from
    // others of its format. Destroy works the same way.
    if (isInitialized_ && adProvider()) adProvider()->Hide(placement.type);
}

void AdsController::HideAll() {
    for (const Placement& placement : placements_.All()) Hide(placement);
}

void AdsController::Destroy(const Placement& placement) {
    if (isInitialized_ && adProvider()) adProvider()->Destroy(placement.type);
}

void AdsController::DestroyAll() {
    for (const Placement& placement : placements_.All()) Destroy(placement);
}

void AdsController::ShowMediationDebuger() { link_.ShowMediationDebugger(); }

void AdsController::Awake() { Configure(engine::Setting<nlohmann::json>("/ads", nlohmann::json::object())); }

void AdsController::Update() { appOpenWindow_.Tick(engine::Time::DeltaTime()); }

void AdsController::OnApplicationPause(bool paused) {
    // Needs only the adapter, not isInitialized_, so an adapter still starting up hears of pauses
    // too.
    if (adProvider()) adProvider()->OnPause(paused);
}

void AdsController::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

}  // namespace SDK::Monetization::Ads
