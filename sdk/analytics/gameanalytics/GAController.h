#pragma once
// The gameplay-analytics back-end: design, progression, resource, error, ad and business events. On its
// own it reports the advertising lifecycle and times how long each rewarded ad stays open.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Component.h"
#include "platform/services/gameplayanalytics/GameplayAnalytics.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/analytics/AnalyticsTypes.h"
#include "sdk/analytics/EventParameters.h"

namespace SDK::Monetization::Ads {
class AdsController;
}

namespace SDK::Analytics::Controllers {

class GAController : public engine::Component {
public:
    using AdAction = engine::GameplayAnalyticsClient::AdAction;
    using AdType = engine::GameplayAnalyticsClient::AdType;
    using ErrorSeverity = engine::GameplayAnalyticsClient::ErrorSeverity;

    // A store receipt as the purchase layer hands it over (a JSON object of these members).
    struct Receipt {
        std::string Store;
        std::string TransactionID;
        std::string Payload;
        Receipt() = default;
        Receipt(std::string store, std::string transactionID, std::string payload)
            : Store(std::move(store)), TransactionID(std::move(transactionID)), Payload(std::move(payload)) {}
        // Empty when the text is not a JSON object; members that are not text stay empty.
        static std::optional<Receipt> FromJson(const std::string& text);
    };
    // The payload of an Android receipt.
    struct PayloadAndroid {
        std::string Json;
        std::string Signature;
        PayloadAndroid() = default;
        PayloadAndroid(std::string json, std::string signature)
            : Json(std::move(json)), Signature(std::move(signature)) {}
        static std::optional<PayloadAndroid> FromJson(const std::string& text);
    };

    // Does nothing once the service has taken up its initialisation; otherwise restarts the sequence.
    void Initialize(bool enableCustomFeatures);
    // The service reports that its initialisation has been called.
    bool IsInitialized() const;
    // Parameter maps of design and resource events go to the service as custom fields.
    bool CustomFeaturesEnabled() const { return customFeaturesEnabled_; }
    // The service's part of the scene object is in place (from creation on).
    bool addGAObject() const { return addGAObject_; }
    // The ad unit of the rewarded ad on screen, which also names its timer; empty when none.
    const std::string& currentRewardedVideoPlacement() const { return currentRewardedVideoPlacement_; }
    // Raised at the end of the initialisation sequence.
    engine::OwnedEvent<GAController> OnInitialize;

    void ReportDesignEvent(const std::string& key, float value, const EventParameters& parameters);
    void ReportResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                             const std::string& itemType, const std::string& itemId, const EventParameters& parameters);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression, int score);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2, int score);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2, const std::string& progression3);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2, const std::string& progression3, int score);
    void ReportAdEvent(AdAction action, AdType type, const std::string& source, const std::string& placement);
    void ReportErrorEvent(const std::string& error, ErrorSeverity severity);
    // A purchase as business events: the price in whole cents (single precision, rounded down), plus the
    // store-verified form when there is a receipt.
    void ReportIAPRevenue(const Decimal& price, const std::string& currency, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType, const std::string& receipt);

    // The price in whole cents as the service counts them: single precision throughout, rounded down
    // (4.99 gives 498, 19.99 gives 1999).
    static int32_t CentsOf(const Decimal& price);
    // The service's ad type for an advertising format (RewardedInterstitial and MRec have none).
    static AdType ServiceAdType(Monetization::Ads::AdType type);

    // Reports the advertising lifecycle from the controller's notifications, in place of any before.
    void ListenTo(Monetization::Ads::AdsController& ads);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine InitializationSequence();
    void ReportLifecycle(Monetization::Ads::AdsController& ads, AdAction action, Monetization::Ads::AdType type);
    void OnRewardedOpen(Monetization::Ads::AdsController& ads);
    void OnRewardedClose(Monetization::Ads::AdsController& ads);

    bool customFeaturesEnabled_ = false;
    bool addGAObject_ = false;
    std::string currentRewardedVideoPlacement_;
    engine::RoutineHandle sequence_;
    std::vector<engine::Connection> adConnections_;
};

}  // namespace SDK::Analytics::Controllers
