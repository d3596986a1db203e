#pragma once
// The one entry point for analytics in the SDK layer: it starts the analytics back-ends, queues what is
// reported before they are up, guards the automatic keys and routes every report to its back-ends.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"
#include "sdk/SDKController.h"
#include "sdk/analytics/EventParameters.h"
#include "sdk/analytics/RevenueEvent.h"

namespace SDK::Monetization::Ads {
struct Placement;
struct Revenue;
}  // namespace SDK::Monetization::Ads
namespace SDK::Monetization::IAP {
struct Product;
}

namespace SDK::Analytics {

class AnalyticsController : public SDKController {
public:
    // The single instance, set by Initialize; null before and once it is destroyed.
    static AnalyticsController* Instance();

    void Initialize();
    bool IsInitialized() const { return isInitialized_; }
    engine::OwnedEvent<AnalyticsController> OnInitialize;

    void ReportEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportAutoEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportEvent(bool autoEvent, const std::string& key, EventParameters parameters);
    void ReportDesignEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportDesignEvent(const std::string& key, float value, EventParameters parameters = std::nullopt);
    void SetCustomKey(const std::string& key, const std::string& value, bool log = false);

    // Authoring: sets the analytics switches from the "analytics" settings section.
    static void ApplySDK(const nlohmann::json& analyticsSettings);

    // ---- Revenue auto-reporting (AnalyticsControllerRevenue.cpp) -----------------------------------
    using RevenueEvent = Analytics::RevenueEvent;

    // From the "analytics" settings section when the router is made.
    bool supressConversionWindowEvents = RevenueFlagSetting("supressConversionWindowEvents");
    bool admobFirebaseLinked = RevenueFlagSetting("admobFirebaseLinked");
    bool autoReportRevenueConverter = RevenueFlagSetting("autoReportRevenueConverter");
    std::vector<RevenueEvent> adRevenueKeys = RevenueKeysSetting("adRevenueKeys");
    std::vector<RevenueEvent> iapRevenueKeys = RevenueKeysSetting("iapRevenueKeys");

    // Handler of the advertising controller's OnPaid: one automatic event per ad revenue key. An absent
    // placement prints as "null".
    void AutoReportAdRevenue(const Monetization::Ads::Placement* placement, const Monetization::Ads::Revenue& revenue);
    // Handler of the purchase controller's OnPurchase: one automatic event per purchase revenue key and
    // the business event, once per store transaction (a purchase delivered again reports nothing).
    void AutoReportIAPRevenue(const Monetization::IAP::Product* product, bool purchased);
    // Authoring: replaces both key tables with the SDK's defaults.
    void AddDefaultRevenueKeys();
    // The distinct currencies of the ad keys in order of first appearance, then those of the purchase keys.
    std::vector<Currency> RevenueCurrencies() const;
    // Makes the currency converters into those currencies (when conversion is built in).
    void InitializeRevenueConverters() const;

private:
    static bool RevenueFlagSetting(const char* name);
    static std::vector<RevenueEvent> RevenueKeysSetting(const char* name);
    void ReportAdRevenueKeys(const Monetization::Ads::Revenue& revenue);
    void ReportIAPRevenueKeys(const Monetization::IAP::Product& product);
    // ---- end of revenue auto-reporting ------------------------------------------------------------

protected:
    void OnDestroy() override;

private:
    bool isInitialized_ = false;
};

}  // namespace SDK::Analytics
