/*
 * Drives the ad mediation service and translates its callbacks into the adapter's events.
 * Initialize connects to the service's ready signal and starts it; when the signal arrives, the
 * formats that have a unit id are subscribed, and only then is the adapter marked initialised and
 * OnInitialize raised. Requests, shows and hides look the service up again on each call, so they
 * do nothing when it is absent. The connections share one list, which the next successful
 * Initialize empties first.
 */
#include "sdk/ads/providers/MaxSdkProvider.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"

namespace SDK::Monetization::Ads::Providers {
namespace {

using engine::AdErrorInfo;
using engine::AdFormat;
using engine::AdInfo;
using engine::AdReward;

constexpr double kSmallestRevenue = 0.0001;
constexpr double kRevenueScale = 10000.0;
constexpr const char* kRevenueCurrency = "USD";

// Relies on both enumerations giving a format the same number; reordering just one would send
// calls to a different format.
AdFormat FormatOf(AdType type) { return static_cast<AdFormat>(static_cast<int32_t>(type)); }

// The installed service, or null with a line: without one the adapter stays uninitialised.
engine::AdMediationService* Sdk() {
    auto* sdk = engine::Services().Find<engine::AdMediationService>();
    if (!sdk) engine::Log::Warning("Ad mediation service not available");
    return sdk;
}

}  // namespace

std::string MaxSdkProvider::GetError(const AdErrorInfo& error) {
    return error.ToString() + " " + (error.waterfall ? error.waterfall->ToString() : std::string(kNoWaterfall));
}

double MaxSdkProvider::RoundRevenue(double revenue) {
    // Negative amounts end up here too and become 0.
    if (revenue < kSmallestRevenue) return 0.0;
    // For example, 0.01234567 scales to 123.4567, rounds to 123 and comes back as 0.0123.
    return std::nearbyint(revenue * kRevenueScale) / kRevenueScale;  // the default rounding mode: halves to even
}

void MaxSdkProvider::Initialize(bool isTest, bool consent, std::string apiKey, std::vector<std::string> testDevices,
                                std::string appOpen, std::string banner, std::string interstitial,
                                std::string rewarded, std::string rewardedInterstitial, std::string mrec) {
    // The arguments are moved away here, so the lines below read members such as ApiKey and
    // BannerAdUnitId instead. The base gets false as its test flag; isTest only decides whether
    // the test devices are handed to the service.
    AdProvider::Initialize(false, consent, std::move(apiKey), std::move(testDevices), std::move(appOpen),
                           std::move(banner), std::move(interstitial), std::move(rewarded),
                           std::move(rewardedInterstitial), std::move(mrec));
    engine::AdMediationService* sdk = Sdk();
    if (!sdk) return;
    sdk->SetHasUserConsent(consent);
    // Dropping the old connections keeps a repeated Initialize from handling a notification twice.
    // The new one is made before InitializeSdk, so a ready signal raised inside that call is not
    // missed.
    sdkConnections_.clear();
    sdkConnections_.push_back(sdk->sdkInitialized.Connect([this](engine::AdSdkConfiguration) { OnSdkInitialized(); }));
    sdk->SetSdkKey(ApiKey);
    if (isTest) sdk->SetTestDeviceAdvertisingIdentifiers(TestDevices);
    sdk->InitializeSdk();
    // A banner without a unit id would be a banner of nobody's account.
    if (BannerAdUnitId.empty()) return;
    sdk->CreateBanner(BannerAdUnitId, engine::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(BannerAdUnitId, BannerColor);
}

void MaxSdkProvider::OnSdkInitialized() {
    engine::Log::Info("OnAd MAX SDK Initialized");
    // Subscribing comes before OnInitialize, so a listener that requests an ad at once already has
    // its load and error handlers in place.
    for (AdType type : kAdTypes) {
        if (!GetAdUnit(type).empty()) Subscribe(type);
    }
    IsInitialized = true;
    Raise(OnInitialize);
}

void MaxSdkProvider::Subscribe(AdType type) {
    engine::AdMediationService* sdk = Sdk();
    if (!sdk) return;
    engine::AdFormatNotifications& n = sdk->Notifications(FormatOf(type));
    const bool fullScreen = type == AdType::AppOpen || type == AdType::Interstitial || IsRewardedType(type);
    auto connect = [this](auto& notification, auto handler) { sdkConnections_.push_back(notification.Connect(handler)); };
    // The returned handler keeps a reference to the event, not a copy, so the event must outlive
    // the connection; those passed in belong to this adapter, which also holds the connections.
    auto forward = [type](const AdapterEvent<AdType, std::string>& event) {
        return [&event, type](std::string unit, AdInfo) { Raise(event, type, unit); };
    };
    // In the order of the callback table of each format.
    connect(n.loaded, forward(OnLoad));
    connect(n.loadFailed, [this, type](std::string unit, AdErrorInfo error) { Raise(OnError, type, unit, GetError(error)); });
    // Banner and MRec skip this block. A banner's expand and collapse stand in for show and close
    // further down, while an MRec gets neither event from here.
    if (fullScreen) {
        connect(n.displayFailed, [this, type](std::string unit, AdErrorInfo error, AdInfo) {
            Raise(OnError, type, unit, error.message);  // the message alone
        });
        connect(n.hidden, forward(OnClose));
        connect(n.displayed, forward(OnShow));
    }
    connect(n.clicked, forward(OnClick));
    if (IsRewardedType(type)) {
        connect(n.rewardReceived, [this, type](std::string unit, AdReward, AdInfo) { Raise(OnEarnReward, type, unit); });
    }
    connect(n.revenuePaid, [this, type](std::string unit, AdInfo info) { OnPaidRevenue(type, unit, info); });
    if (type == AdType::Banner) {
        connect(n.expanded, forward(OnShow));
        connect(n.collapsed, forward(OnClose));
    }
}

bool MaxSdkProvider::IsReady(AdType type) const {
    if (!IsFormatInitialized(type)) return false;
    switch (type) {
        case AdType::AppOpen:
        case AdType::Interstitial:
        case AdType::Rewarded:
        case AdType::RewardedInterstitial: {
            const engine::AdMediationService* sdk = Sdk();
            return sdk && sdk->IsAdReady(FormatOf(type), GetAdUnit(type));
        }
        // The service is not asked about these two: once the format is initialised it counts as
        // ready, whether or not an ad has loaded.
        case AdType::Banner:
        case AdType::MRec: return true;
    }
    return true;
}

void MaxSdkProvider::Request(AdType type) {
    if (!IsFormatInitialized(type) || IsLoading(type)) return;
    engine::AdMediationService* sdk = Sdk();
    if (!sdk) return;
    // Set only after the service is found, or the type would be marked as loading with no load
    // under way. Setting it before LoadAd means the flag already stands if the service calls back
    // during that call.
    SetAdLoading(type, true);
    sdk->LoadAd(FormatOf(type), GetAdUnit(type));
}

void MaxSdkProvider::Show(AdType type) {
    if (!IsFormatInitialized(type) || !IsReady(type)) return;
    if (engine::AdMediationService* sdk = Sdk()) sdk->ShowAd(FormatOf(type), GetAdUnit(type));
}

void MaxSdkProvider::Hide(AdType type) {
    if (!IsFormatInitialized(type)) return;
    engine::AdMediationService* sdk = Sdk();
    if (!sdk) return;
    // Only these two formats can be hidden; for a full-screen type the call has no effect.
    if (type == AdType::MRec) sdk->HideMRec(MRecAdUnitId);
    if (type == AdType::Banner) sdk->HideBanner(BannerAdUnitId);
}

void MaxSdkProvider::ShowMediationDebugger() {
    if (engine::AdMediationService* sdk = Sdk()) sdk->ShowMediationDebugger();
}

void MaxSdkProvider::OnPaidRevenue(AdType adType, const std::string& adUnit, const AdInfo& adInfo) {
    Revenue revenue;
    revenue.provider = kProviderTag;
    // Both this field and the placement carry the unit id, so readers of the revenue must not
    // expect a configured placement name.
    revenue.adUnit = adUnit;
    revenue.placement = adUnit;
    revenue.value = RoundRevenue(adInfo.revenue);
    revenue.network = adInfo.networkName;
    const engine::AdMediationService* sdk = Sdk();
    revenue.countryCode = sdk ? sdk->SdkConfiguration().countryCode : std::string();
    revenue.currencyCode = kRevenueCurrency;
    Raise(OnPaid, adType, adUnit, revenue);
}

}  // namespace SDK::Monetization::Ads::Providers
