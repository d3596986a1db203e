// Revenue auto-reporting: the router's revenue keys turned into automatic events.
#include "sdk/analytics/RevenueReporter.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/FromChars.h"
#include "platform/engine/Log.h"
#include "sdk/BuildSwitches.h"
#include "sdk/StoredTransactions.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/gameanalytics/GAController.h"
#include "sdk/currencies/CurrencyConvert.h"
#include "sdk/purchases/IAPController.h"
#include "sdk/purchases/Product.h"

namespace SDK::Analytics {
namespace {

using Monetization::Ads::Placement;
using Monetization::Ads::Revenue;
using Monetization::IAP::Product;

#if SDK_AUTO_REPORT_AD_REVENUE || SDK_AUTO_REPORT_IAP_REVENUE
// Throws instead of returning a fallback, so a code ParseCurrency does not know ends the whole
// report before its first event; the callers' catch blocks turn the message into a custom key and
// a log line.
Currency SourceCurrency(const std::string& code) {
    if (const std::optional<Currency> currency = ParseCurrency(code)) return *currency;
    throw std::invalid_argument(fmt::format("'{0}' is not a known currency code", code));
}
#endif

#if SDK_AUTO_REPORT_AD_REVENUE && SDK_ANALYTICS_CONVERT_AUTO_REVENUE
// Pairs the currency's name with its number. Converted ad events send this pair, while the
// unconverted ones and the purchase events send the name alone as text.
EnumValue CurrencyValue(Currency currency) { return {CurrencyName(currency), static_cast<int32_t>(currency)}; }
#endif

#if SDK_AUTO_REPORT_IAP_REVENUE
// The store transactions whose revenue has been reported, so a purchase the store delivers again (a
// restore, a start after an unfinished delivery) is not counted twice. Newest last, bounded.
constexpr const char* kReportedPurchasesKey = "AnalyticsReportedPurchases";
constexpr std::size_t kReportedPurchasesKept = 200;

// A single-precision price as the decimal number it stands for: seven significant digits, fixed notation.
Decimal DecimalOf(float price) {
    // log10 has no finite result for zero, infinity or NaN, so these leave here as "0".
    if (price == 0 || !std::isfinite(price)) return {"0"};
    // The power of ten of the leading digit, which decides how many decimals make seven digits:
    // 9.99 gives 0 and so six decimals, 1234.5 gives 3 and so three, 0.05 gives -2 and so eight.
    // From a million up there are no decimals.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(price))));
    std::string text = fmt::format("{:.{}f}", price, std::max(0, 6 - magnitude));
    // Zeros are cut only behind a decimal point, since those of a whole number count: "9.990000"
    // becomes "9.99" and "100.0000" becomes "100." and then "100", but "2000000" stays as it is.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return {text};
}

#if SDK_ANALYTICS_CONVERT_AUTO_REVENUE
// Goes by way of the decimal text because widening the float would carry its rounding error along:
// 9.99f widened is about 9.98999977, while the text "9.99" reads back as the double nearest to
// 9.99.
double DoubleOf(const Decimal& decimal) {
    double value = 0;
    engine::FromChars(decimal.text.data(), decimal.text.data() + decimal.text.size(), value);
    return value;
}
#endif

std::string TransactionOf(const Product& product) { return product.product ? product.product->transactionID : ""; }

// A function-local static, so the store is set up at the first purchase report and not during
// static initialisation.
const StoredTransactions& Reported() {
    static const StoredTransactions reported(kReportedPurchasesKey, kReportedPurchasesKept);
    return reported;
}
#endif

// `seen` starts empty on each call, so duplicates are dropped within one key list and not against
// what `list` holds already. Ad keys in USD, EUR, USD followed by purchase keys in USD give USD,
// EUR, USD.
void AppendDistinct(std::vector<Currency>& list, const std::vector<RevenueEvent>& keys) {
    std::vector<Currency> seen;
    for (const RevenueEvent& key : keys) {
        if (std::find(seen.begin(), seen.end(), key.Currency) != seen.end()) continue;
        seen.push_back(key.Currency);
        list.push_back(key.Currency);
    }
}

}  // namespace

std::vector<Currency> RevenueReporter::Currencies() const {
    std::vector<Currency> currencies;
    AppendDistinct(currencies, router_.adRevenueKeys);
    AppendDistinct(currencies, router_.iapRevenueKeys);
    return currencies;
}

void RevenueReporter::InitializeConverters() const {
    Monetization::Currencies::CurrencyConvert::Initialize(Currencies());
}

// Impressions go through the router's AutoReportAdRevenue and not straight to ReportAdRevenue. The
// handler holds `this`, so the reporter must stay alive and in place while the connection stands.
void RevenueReporter::ListenTo(Monetization::Ads::AdsController& ads) {
    paidConnection_ = ads.OnPaid.Connect(
        [this](const Placement* placement, const Revenue& revenue) { router_.AutoReportAdRevenue(placement, revenue); });
}

// Unlike impressions, purchases go directly to ReportIAPRevenue, which sorts out the unsuccessful
// and the repeated ones itself.
void RevenueReporter::ListenTo(Monetization::IAP::IAPController& iap) {
    purchaseConnection_ = iap.OnPurchase.Connect(
        [this](const Product& product, bool purchased) { ReportIAPRevenue(&product, purchased); });
}

// A standard exception from the keys does not reach the caller: it ends as the custom key
// ReportAdRevenueError and an error line, both naming the placement.
void RevenueReporter::ReportAdRevenue(const Placement* placement, const Revenue& revenue, bool fromAdMob) {
#if SDK_AUTO_REPORT_AD_REVENUE
    const std::string name = placement ? placement->placement : "null";
    try {
        ReportAdRevenueKeys(revenue, fromAdMob);
        engine::Log::Info("ReportAdRevenue: {0} {1} {2}", name, revenue.value, revenue.currencyCode);
    } catch (const std::exception& error) {
        router_.SetCustomKey("ReportAdRevenueError", fmt::format("{0} {1}", name, error.what()), true);
        engine::Log::Error("ReportAdRevenueError: {0} {1}", name, error.what());
    }
#else
    static_cast<void>(placement);
    static_cast<void>(revenue);
    static_cast<void>(fromAdMob);
#endif
}

#if SDK_AUTO_REPORT_AD_REVENUE
void RevenueReporter::ReportAdRevenueKeys(const Revenue& revenue, bool fromAdMob) {
    // Matches "ad", at least one digit and an underscore anywhere in the key: "ad30_revenue" is a
    // hit, "ad_impression" is not. Static, so the pattern is compiled once.
    static const std::regex kConversionWindowKey("ad\\d+_");
    // Resolved before the loop, so an unknown currency code reports no key at all rather than some
    // of them.
    const Currency source = SourceCurrency(revenue.currencyCode);
    if (router_.supressConversionWindowEvents) engine::Log::Warning("Addtional ad conversion window events supressed!");
    for (const RevenueEvent& key : router_.adRevenueKeys) {
        if (router_.supressConversionWindowEvents && std::regex_search(key.Key, kConversionWindowKey)) continue;
        // Only this exact key is left out, and only when both conditions hold; the other keys
        // still report an AdMob impression.
        if (key.Key == "ad_impression" && fromAdMob && router_.admobFirebaseLinked) continue;
#if SDK_ANALYTICS_CONVERT_AUTO_REVENUE
        if (router_.autoReportRevenueConverter) {
            Monetization::Currencies::CurrencyConvert::Convert(
                source, key.Currency, revenue.value, [&](bool success, double value) {
                    // A failed conversion drops the event of this one key; the amount is not sent
                    // unconverted in its place, and the loop goes on to the next key.
                    if (!success) return;
                    router_.ReportEvent(true, key.Key,
                                ParameterList{{"source", revenue.network},
                                              {"ad_format", revenue.adUnit},
                                              {"value", value},
                                              {"currency", CurrencyValue(key.Currency)}});
                });
            continue;
        }
#endif
        // Without conversion the amount and currency are those of the impression, and the currency
        // set on the key plays no part.
        router_.ReportEvent(true, key.Key,
                    ParameterList{{"source", revenue.network},
                                  {"ad_format", revenue.adUnit},
                                  {"value", revenue.value},
                                  {"currency", std::string(CurrencyName(source))}});
    }
}
#endif

void RevenueReporter::ReportIAPRevenue(const Product* product, bool purchased) {
#if SDK_AUTO_REPORT_IAP_REVENUE
    if (!purchased) return;
    const std::string id = product ? product->id : "null";
    try {
        // Thrown so that an absent product takes the same error path as any other failure, with
        // "null" as its id.
        if (!product) throw std::invalid_argument("no product");
        const std::string transaction = TransactionOf(*product);
        if (Reported().Contains(transaction)) {
            engine::Log::Info("ReportIAPRevenue: {0} transaction {1} reported already", id, transaction);
            return;
        }
        // The events ride on the commit of the mark, so neither is on the disk without the other.
        engine::SettingsStore::WriteGroup report(engine::Prefs());
        // The mark comes after the events: if this call throws, for example on an unknown
        // currency, Add is skipped and a later delivery of the same purchase is tried again.
        ReportIAPRevenueKeys(*product);
        Reported().Add(transaction);
    } catch (const std::exception& error) {
        router_.SetCustomKey("ReportIAPRevenueError", fmt::format("product:{0} {1}", id, error.what()), true);
        engine::Log::Error("ReportIAPRevenueError: {0}", error.what());
    }
#else
    static_cast<void>(product);
    static_cast<void>(purchased);
#endif
}

#if SDK_AUTO_REPORT_IAP_REVENUE
void RevenueReporter::ReportIAPRevenueKeys(const Product& product) {
    // Kept as text beside the parsed currency, because the business event further down takes the
    // store's own code.
    const std::string currencyText = product.GetPriceCurrency();
    const Decimal price = DecimalOf(product.GetPriceAmount());
    const Currency source = SourceCurrency(currencyText);
    for (const RevenueEvent& key : router_.iapRevenueKeys) {
#if SDK_ANALYTICS_CONVERT_AUTO_REVENUE
        if (router_.autoReportRevenueConverter) {
            Monetization::Currencies::CurrencyConvert::Convert(
                source, key.Currency, DoubleOf(price), [&](bool success, double value) {
                    if (!success) return;
                    router_.ReportEvent(true, key.Key,
                                ParameterList{{"product", product.id},
                                              {"value", value},
                                              {"currency", std::string(CurrencyName(key.Currency))}});
                });
            continue;
        }
#endif
        // The price goes out as a Decimal, so "9.99" stays exactly that; only the conversion
        // branch turns it into a double.
        router_.ReportEvent(true, key.Key,
                    ParameterList{{"product", product.id},
                                  {"value", price},
                                  {"currency", std::string(CurrencyName(source))}});
    }
    // Sent once per purchase however many revenue keys there are, with the store's price and
    // currency even when the key events were converted.
    if (Controllers::GAController* ga = router_.GameAnalyticsController()) {
        ga->ReportIAPRevenue(price, currencyText, engine::ProductTypeName(product.type), product.id, "shop",
                             product.GetReceipt());
    }
    engine::Log::Info("ReportIAPRevenue: {0} {1} {2}", product.id, price.text, currencyText);
}
#endif

}  // namespace SDK::Analytics
