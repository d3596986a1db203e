#pragma once
// The adapter between the advertising controller and an ad service: it knows the unit ids, which
// formats are configured and which are loading, and turns the service's callbacks into events keyed
// by ad format. The controller adds the concrete adapter to its own scene object at run time.
#include <string>
#include <type_traits>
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

    // Raised by the concrete adapters only (through Raise).
    template <typename... Args>
    using AdapterEvent = engine::OwnedEvent<AdProvider, Args...>;
    AdapterEvent<> OnInitialize;
    AdapterEvent<AdType, std::string, std::string> OnError;  // type, unit, error text
    AdapterEvent<AdType, std::string> OnLoad;
    AdapterEvent<AdType, std::string> OnShow;
    AdapterEvent<AdType, std::string> OnEarnReward;
    AdapterEvent<AdType, std::string> OnClose;
    AdapterEvent<AdType, std::string> OnClick;
    AdapterEvent<AdType, std::string> OnImpression;  // declared for other adapters; never raised here
    AdapterEvent<AdType, std::string, Revenue> OnPaid;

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

protected:
    template <typename... Args>
    static void Raise(const AdapterEvent<Args...>& event, std::type_identity_t<Args>... args) {
        event.Invoke(std::move(args)...);
    }

private:
    std::vector<AdType> initializedAdTypes_;
    std::vector<AdType> requestingAdTypes_;
    std::vector<engine::Connection> bookkeeping_;
};

}  // namespace SDK::Monetization::Ads
