#pragma once
// The adapter between the advertising controller and an ad service: it knows the unit ids, which
// formats are configured and which are loading, and turns the service's callbacks into events keyed
// by ad format. The controller adds the concrete adapter to its own scene object at run time.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "sdk/ads/AdTypes.h"

namespace SDK::Monetization::Ads {

class AdProvider : public engine::Component {
public:
    ~AdProvider() override = 0;

    bool IsTest = false;
    bool Consent = false;
    std::string ApiKey;
    std::vector<std::string> TestDevices;
    bool IsInitialized = false;
    std::string AppOpenAdUnitId;
    std::string BannerAdUnitId;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string RewardedInterstitialAdUnitId;
    std::string MRecAdUnitId;

    // Raised by the concrete adapters (and by tests standing in for one).
    engine::Event<> OnInitialize;
    engine::Event<AdType, std::string, std::string> OnError;  // type, unit, error text
    engine::Event<AdType, std::string> OnLoad;
    engine::Event<AdType, std::string> OnShow;
    engine::Event<AdType, std::string> OnEarnReward;
    engine::Event<AdType, std::string> OnClose;
    engine::Event<AdType, std::string> OnClick;
    engine::Event<AdType, std::string> OnImpression;  // declared for other adapters; never raised here
    engine::Event<AdType, std::string, Revenue> OnPaid;

    // Formats whose unit id is set, in enumeration order; formats with a load in flight, each once.
    const std::vector<AdType>& InitializedAdTypes() const { return initializedAdTypes_; }
    const std::vector<AdType>& RequestingAdTypes() const { return requestingAdTypes_; }

    virtual void Initialize(bool isTest, bool consent, std::string apiKey, std::vector<std::string> testDevices,
                            std::string appOpen, std::string banner, std::string interstitial, std::string rewarded,
                            std::string rewardedInterstitial, std::string mrec);
    virtual bool IsLoading(AdType type) const;
    virtual bool IsReady(AdType type) const;
    virtual void Request(AdType type);
    virtual void Show(AdType type);
    virtual void Hide(AdType type);
    virtual void Destroy(AdType type);
    virtual void OnPause(bool pause);

    void SetAdLoading(AdType type, bool isLoading);
    // The unit id of the format; "" for a value outside the enumeration.
    std::string GetAdUnit(AdType adType) const;
    bool IsFormatInitialized(AdType type) const;

private:
    std::vector<AdType> initializedAdTypes_;
    std::vector<AdType> requestingAdTypes_;
    std::vector<engine::Connection> bookkeeping_;
};

}  // namespace SDK::Monetization::Ads
