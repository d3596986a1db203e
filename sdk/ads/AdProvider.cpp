/*
 * Holds the state an ad adapter needs whatever the service: the unit ids, the formats that have
 * one, and the formats with a load in flight. Initialize fills the ids and connects handlers to
 * the adapter's own events; from then on Request marks a format as loading, and an error, load,
 * show or close event takes the mark away. The remaining operations do nothing here and are left
 * to concrete adapters.
 */
#include "sdk/ads/AdProvider.h"

#include <algorithm>

namespace SDK::Monetization::Ads {

AdProvider::~AdProvider() = default;

void AdProvider::Initialize(bool isTest, bool consent, std::string apiKey, std::vector<std::string> testDevices,
                            std::string appOpen, std::string banner, std::string interstitial, std::string rewarded,
                            std::string rewardedInterstitial, std::string mrec) {
    IsTest = isTest;
    Consent = consent;
    ApiKey = std::move(apiKey);
    TestDevices = std::move(testDevices);
    AppOpenAdUnitId = std::move(appOpen);
    BannerAdUnitId = std::move(banner);
    InterstitialAdUnitId = std::move(interstitial);
    RewardedAdUnitId = std::move(rewarded);
    RewardedInterstitialAdUnitId = std::move(rewardedInterstitial);
    MRecAdUnitId = std::move(mrec);
    initializedAdTypes_.clear();
    requestingAdTypes_.clear();
    // After whatever the controller subscribed, so its reaction runs before the in-flight flag clears.
    bookkeeping_.clear();
    const auto clear = [this](AdType type, const std::string& /*unit*/) { SetAdLoading(type, false); };
    bookkeeping_.push_back(OnError.Connect([clear](AdType type, std::string unit, std::string) { clear(type, unit); }));
    bookkeeping_.push_back(OnLoad.Connect(clear));
    bookkeeping_.push_back(OnShow.Connect(clear));
    bookkeeping_.push_back(OnClose.Connect(clear));
    // The ids must be stored by now, since GetAdUnit reads them from the members. With only the
    // banner and rewarded ids set, the list becomes Banner, Rewarded.
    for (AdType type : kAdTypes) {
        if (!GetAdUnit(type).empty()) initializedAdTypes_.push_back(type);
    }
}

bool AdProvider::IsLoading(AdType type) const {
    return std::find(requestingAdTypes_.begin(), requestingAdTypes_.end(), type) != requestingAdTypes_.end();
}

bool AdProvider::IsReady(AdType /*type*/) const { return false; }

// Only marks the format; starting a real load is up to an override.
void AdProvider::Request(AdType type) { SetAdLoading(type, true); }

void AdProvider::Show(AdType /*type*/) {}

void AdProvider::Hide(AdType /*type*/) {}

void AdProvider::Destroy(AdType /*type*/) {}

void AdProvider::OnPause(bool /*pause*/) {}

void AdProvider::SetAdLoading(AdType type, bool isLoading) {
    if (isLoading) {
        // Keeps each format in the list at most once. IsLoading is virtual, so an override of it
        // also decides whether the format is added here.
        if (!IsLoading(type)) requestingAdTypes_.push_back(type);
    } else {
        std::erase(requestingAdTypes_, type);
    }
}

std::string AdProvider::GetAdUnit(AdType adType) const {
    switch (adType) {
        case AdType::AppOpen: return AppOpenAdUnitId;
        case AdType::Banner: return BannerAdUnitId;
        case AdType::Interstitial: return InterstitialAdUnitId;
        case AdType::Rewarded: return RewardedAdUnitId;
        case AdType::RewardedInterstitial: return RewardedInterstitialAdUnitId;
        case AdType::MRec: return MRecAdUnitId;
    }
    return {};
}

bool AdProvider::IsFormatInitialized(AdType type) const {
    return std::find(initializedAdTypes_.begin(), initializedAdTypes_.end(), type) != initializedAdTypes_.end();
}

}  // namespace SDK::Monetization::Ads
