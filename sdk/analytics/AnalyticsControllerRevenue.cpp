// The router's revenue keys and settings; the reports themselves are the RevenueReporter's.
#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/Product.h"

namespace SDK::Analytics {
namespace {

using Monetization::Ads::Placement;
using Monetization::Ads::Revenue;
using Monetization::IAP::Product;

}  // namespace

bool AnalyticsController::RevenueFlagSetting(const char* name) {
    // This runs from a default member initialiser while the router is still being built, so it is
    // static and touches no member. The name "admobFirebaseLinked" becomes the pointer
    // "/analytics/admobFirebaseLinked", with false as the fallback.
    return engine::Setting<bool>(fmt::format("/analytics/{0}", name).c_str(), false);
}

std::vector<RevenueEvent> AnalyticsController::RevenueKeysSetting(const char* name) {
    const std::string pointer = fmt::format("/analytics/{0}", name);
    // The fallback is an empty array, not null, so a missing setting gives no keys without the
    // "not a list" warning.
    const nlohmann::json keys = engine::Setting<nlohmann::json>(pointer.c_str(), nlohmann::json::array());
    return RevenueEventsFromJson(keys, name);
}

void AnalyticsController::AddDefaultRevenueKeys() {
    // Both tables are overwritten, not extended. "app_revenue" stands in both, so ads and
    // purchases each report under it. With these tables RevenueCurrencies gives EUR, then USD; the
    // purchase keys add nothing new.
    adRevenueKeys = {{"ads_revenue", Currency::EUR},  {"app_revenue", Currency::EUR}, {"ad_impression", Currency::EUR},
                     {"ad_revenue_USD", Currency::USD}, {"ad1_revenue", Currency::EUR}, {"ad3_revenue", Currency::EUR},
                     {"ad5_revenue", Currency::EUR},  {"ad7_revenue", Currency::EUR}, {"ad14_revenue", Currency::EUR},
                     {"ad30_revenue", Currency::EUR}};
    iapRevenueKeys = {{"iap_revenue", Currency::EUR}, {"app_revenue", Currency::EUR}};
}

std::vector<Currency> AnalyticsController::RevenueCurrencies() const { return revenue_.Currencies(); }

void AnalyticsController::AutoReportAdRevenue(const Placement* placement, const Revenue& revenue) {
    const auto* ads = ads_.get();
    // The last argument tells the reporter whether AdMob is the provider; with no advertising
    // controller at hand it is false.
    revenue_.ReportAdRevenue(placement, revenue,
                             ads && ads->provider == Monetization::Ads::AdsController::Provider::AdMob);
}

void AnalyticsController::AutoReportIAPRevenue(const Product* product, bool purchased) {
    revenue_.ReportIAPRevenue(product, purchased);
}

}  // namespace SDK::Analytics
