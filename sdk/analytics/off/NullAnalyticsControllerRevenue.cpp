// Analytics switched off: no revenue is reported and there are no revenue keys.
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Analytics {

bool AnalyticsController::RevenueFlagSetting(const char*) { return false; }
std::vector<RevenueEvent> AnalyticsController::RevenueKeysSetting(const char*) { return {}; }
void AnalyticsController::AutoReportAdRevenue(const Monetization::Ads::Placement*, const Monetization::Ads::Revenue&) {}
void AnalyticsController::AutoReportIAPRevenue(const Monetization::IAP::Product*, bool) {}
void AnalyticsController::AddDefaultRevenueKeys() {}
std::vector<Currency> AnalyticsController::RevenueCurrencies() const { return {}; }

}  // namespace SDK::Analytics
