#pragma once
// Revenue auto-reporting for the analytics router: every paid impression and every purchase becomes one
// automatic event per revenue key of the router, optionally converted into the key's currency;
// purchases also become business events.
#include <vector>

#include "platform/engine/Event.h"
#include "sdk/currencies/Currency.h"

namespace SDK::Monetization::Ads {
class AdsController;
struct Placement;
struct Revenue;
}  // namespace SDK::Monetization::Ads
namespace SDK::Monetization::IAP {
class IAPController;
struct Product;
}  // namespace SDK::Monetization::IAP

namespace SDK::Analytics {

class AnalyticsController;

class RevenueReporter {
public:
    // Reads the router's revenue settings and keys at each report, and reports through it.
    explicit RevenueReporter(AnalyticsController& router) : router_(router) {}

    // `fromAdMob`: the impression came through AdMob, whose impressions a linked Firebase counts itself.
    // An absent placement prints as "null".
    void ReportAdRevenue(const Monetization::Ads::Placement* placement, const Monetization::Ads::Revenue& revenue,
                         bool fromAdMob);
    // Once per store transaction: a purchase delivered again reports nothing.
    void ReportIAPRevenue(const Monetization::IAP::Product* product, bool purchased);
    // Subscribe to the controller's paid impressions or purchases, in place of the subscription before.
    void ListenTo(Monetization::Ads::AdsController& ads);
    void ListenTo(Monetization::IAP::IAPController& iap);
    // The distinct currencies of the router's ad keys in order of first appearance, then those of its
    // purchase keys.
    std::vector<Currency> Currencies() const;
    // Makes the currency converters into those currencies, whether the automatic reports convert or not:
    // game code may convert through the facade itself.
    void InitializeConverters() const;

private:
    void ReportAdRevenueKeys(const Monetization::Ads::Revenue& revenue, bool fromAdMob);
    void ReportIAPRevenueKeys(const Monetization::IAP::Product& product);

    AnalyticsController& router_;
    engine::Connection paidConnection_;
    engine::Connection purchaseConnection_;
};

}  // namespace SDK::Analytics
