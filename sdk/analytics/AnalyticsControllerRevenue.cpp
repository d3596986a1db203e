// The router's revenue keys and settings; the reports themselves are the RevenueReporter's.
#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/currencies/CurrencyConvert.h"
#include "sdk/purchases/IAPController.h"
#include "sdk/purchases/Product.h"

namespace SDK::Analytics {
namespace {

using Monetization::Ads::Placement;
using Monetization::Ads::Revenue;
using Monetization::IAP::Product;

void AppendDistinct(std::vector<Currency>& list, const std::vector<RevenueEvent>& keys) {
    std::vector<Currency> seen;
    for (const RevenueEvent& key : keys) {
        if (std::find(seen.begin(), seen.end(), key.Currency) != seen.end()) continue;
        seen.push_back(key.Currency);
        list.push_back(key.Currency);
    }
}

}  // namespace

bool AnalyticsController::RevenueFlagSetting(const char* name) {
    return engine::Setting<bool>(fmt::format("/analytics/{0}", name).c_str(), false);
}

std::vector<RevenueEvent> AnalyticsController::RevenueKeysSetting(const char* name) {
    const std::string pointer = fmt::format("/analytics/{0}", name);
    const nlohmann::json keys = engine::Setting<nlohmann::json>(pointer.c_str(), nlohmann::json::array());
    return RevenueEventsFromJson(keys, name);
}

void AnalyticsController::AddDefaultRevenueKeys() {
    adRevenueKeys = {{"ads_revenue", Currency::EUR},  {"app_revenue", Currency::EUR}, {"ad_impression", Currency::EUR},
                     {"ad_revenue_USD", Currency::USD}, {"ad1_revenue", Currency::EUR}, {"ad3_revenue", Currency::EUR},
                     {"ad5_revenue", Currency::EUR},  {"ad7_revenue", Currency::EUR}, {"ad14_revenue", Currency::EUR},
                     {"ad30_revenue", Currency::EUR}};
    iapRevenueKeys = {{"iap_revenue", Currency::EUR}, {"app_revenue", Currency::EUR}};
}

std::vector<Currency> AnalyticsController::RevenueCurrencies() const {
    std::vector<Currency> currencies;
    AppendDistinct(currencies, adRevenueKeys);
    AppendDistinct(currencies, iapRevenueKeys);
    return currencies;
}

// With or without conversion of the automatic reports: game code may convert through the facade itself.
void AnalyticsController::InitializeRevenueConverters() const {
    Monetization::Currencies::CurrencyConvert::Initialize(RevenueCurrencies());
}

void AnalyticsController::ListenForAdRevenue(Monetization::Ads::AdsController* ads) {
    if (ads) revenue_.ListenTo(*ads);
}

void AnalyticsController::ListenForPurchaseRevenue(Monetization::IAP::IAPController* iap) {
    if (iap) revenue_.ListenTo(*iap);
}

void AnalyticsController::AutoReportAdRevenue(const Placement* placement, const Revenue& revenue) {
    const auto* ads = ads_.get();
    revenue_.ReportAdRevenue(placement, revenue,
                             ads && ads->provider == Monetization::Ads::AdsController::Provider::AdMob);
}

void AnalyticsController::AutoReportIAPRevenue(const Product* product, bool purchased) {
    revenue_.ReportIAPRevenue(product, purchased);
}

}  // namespace SDK::Analytics
