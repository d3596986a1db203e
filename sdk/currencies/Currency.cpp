/*
 * Maps currencies to their three-letter codes and back through one table, where the position of a
 * code is the number of its enum member. CurrencyName reads the table by index, CurrencyLowerCode
 * builds on it, and ParseCurrency searches it and turns the position found into the member.
 */
#include "sdk/currencies/Currency.h"

#include <algorithm>
#include <cctype>

namespace SDK {
namespace {

// Must keep the exact order of the Currency enum; EUR, for instance, is 48 in both. The order is
// not alphabetical throughout (RUB follows TMT), so a binary search would not work. Too many
// entries fail to compile, but too few would leave null pointers at the end, which the search in
// ParseCurrency cannot compare.
constexpr std::array<const char*, kCurrencyCount> kNames = {
    "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN",
    "BAM", "BBD", "BDT", "BGN", "BHD", "BIF", "BMD", "BND", "BOB", "BOV",
    "BRL", "BSD", "BTN", "BWP", "BYN", "BZD", "CAD", "CDF", "CHE", "CHF",
    "CHW", "CLF", "CLP", "CNY", "COP", "COU", "CRC", "CUC", "CUP", "CVE",
    "CZK", "DJF", "DKK", "DOP", "DZD", "EGP", "ERN", "ETB", "EUR", "FJD",
    "FKP", "GBP", "GEL", "GHS", "GIP", "GMD", "GNF", "GTQ", "GYD", "HKD",
    "HNL", "HRK", "HTG", "HUF", "IDR", "ILS", "INR", "IQD", "IRR", "ISK",
    "JMD", "JOD", "JPY", "KES", "KGS", "KHR", "KMF", "KPW", "KRW", "KWD",
    "MGA", "MKD", "MMK", "MNT", "MOP", "MRU", "MUR", "MVR", "MWK", "MXN",
    "MXV", "MYR", "MZN", "NAD", "NGN", "NIO", "NOK", "NPR", "NZD", "OMR",
    "PAB", "PEN", "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD",
    "SOS", "SRD", "SSP", "STN", "SVC", "SYP", "SZL", "THB", "TJS", "TMT",
    "RUB", "RWF", "SAR", "SBD", "SCR", "SDG", "SEK", "SGD", "SHP", "SLL",
    "TND", "TOP", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "USN",
    "XAU", "XBA", "XBB", "XBC", "XBD", "XCD", "XDR", "XOF", "XPD", "XPF",
    "UYI", "UYU", "UYW", "UZS", "VES", "VND", "VUV", "WST", "XAF", "XAG",
    "XPT", "XSU", "XTS", "XUA", "XXX", "YER", "ZAR", "ZMW", "ZWL",
};

}  // namespace

const char* CurrencyName(Currency currency) {
    const auto index = static_cast<std::size_t>(currency);
    // Numbers can come from authored data. A negative one turns into a huge unsigned index, so
    // this one comparison catches both -1 and 169 and gives an empty name.
    return index < kNames.size() ? kNames[index] : "";
}

std::string CurrencyLowerCode(Currency currency) {
    std::string code = CurrencyName(currency);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

std::optional<Currency> ParseCurrency(std::string_view name) {
    // Comparing with a string_view compares the characters, not the pointers. "EUR" is found at
    // 48, while "eur" and an empty name are not found.
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) return std::nullopt;
    return static_cast<Currency>(found - kNames.begin());
}

}  // namespace SDK
