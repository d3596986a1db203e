#pragma once
// The adapter over the ad-mediation service (engine::AdMediationService): it initialises the service,
// creates the banner, loads, shows and hides each format by its unit id and turns the service's
// notifications into the adapter's events, with the revenue of each impression.
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/services/ads/AdMediation.h"
#include "sdk/ads/AdProvider.h"

namespace SDK::Monetization::Ads::Providers {

class MaxSdkProvider : public AdProvider {
public:
    static constexpr const char* kProviderTag = "applovin_max";
    static constexpr const char* kNoWaterfall = "No waterfall info :(";

    engine::Color BannerColor{0.0f, 0.0f, 0.0f, 0.0f};  // the banner's background

    void Initialize(bool isTest, bool consent, std::string apiKey, std::vector<std::string> testDevices,
                    std::string appOpen, std::string banner, std::string interstitial, std::string rewarded,
                    std::string rewardedInterstitial, std::string mrec) override;
    bool IsReady(AdType type) const override;
    void Request(AdType type) override;
    void Show(AdType type) override;
    void Hide(AdType type) override;
    void ShowMediationDebugger();

    // The error's text, one space, and its waterfall's text or kNoWaterfall.
    static std::string GetError(const engine::AdErrorInfo& error);
    // Below 0.0001: 0; otherwise rounded to 4 decimal places, halves to even.
    static double RoundRevenue(double revenue);

private:
    void OnSdkInitialized();
    void Subscribe(AdType type);
    void OnPaidRevenue(AdType adType, const std::string& adUnit, const engine::AdInfo& adInfo);

    std::vector<engine::Connection> sdkConnections_;
};

}  // namespace SDK::Monetization::Ads::Providers
