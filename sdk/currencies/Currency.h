#pragma once
// The currencies that revenue is reported in, numbered in a fixed order: the numbers are stored in
// authored data (the revenue keys), so members are never reordered or inserted.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SDK {

enum class Currency : int32_t {
    AED, AFN, ALL, AMD, ANG, AOA, ARS, AUD, AWG, AZN, BAM, BBD,
    BDT, BGN, BHD, BIF, BMD, BND, BOB, BOV, BRL, BSD, BTN, BWP,
    BYN, BZD, CAD, CDF, CHE, CHF, CHW, CLF, CLP, CNY, COP, COU,
    CRC, CUC, CUP, CVE, CZK, DJF, DKK, DOP, DZD, EGP, ERN, ETB,
    EUR, FJD, FKP, GBP, GEL, GHS, GIP, GMD, GNF, GTQ, GYD, HKD,
    HNL, HRK, HTG, HUF, IDR, ILS, INR, IQD, IRR, ISK, JMD, JOD,
    JPY, KES, KGS, KHR, KMF, KPW, KRW, KWD, MGA, MKD, MMK, MNT,
    MOP, MRU, MUR, MVR, MWK, MXN, MXV, MYR, MZN, NAD, NGN, NIO,
    NOK, NPR, NZD, OMR, PAB, PEN, PGK, PHP, PKR, PLN, PYG, QAR,
    RON, RSD, SOS, SRD, SSP, STN, SVC, SYP, SZL, THB, TJS, TMT,
    RUB, RWF, SAR, SBD, SCR, SDG, SEK, SGD, SHP, SLL, TND, TOP,
    TRY, TTD, TWD, TZS, UAH, UGX, USD, USN, XAU, XBA, XBB, XBC,
    XBD, XCD, XDR, XOF, XPD, XPF, UYI, UYU, UYW, UZS, VES, VND,
    VUV, WST, XAF, XAG, XPT, XSU, XTS, XUA, XXX, YER, ZAR, ZMW,
    ZWL,
};

inline constexpr std::size_t kCurrencyCount = 169;

// The member name ("EUR").
const char* CurrencyName(Currency currency);
// The member name in lower case ("eur"): the feed keys and the feed address use it.
std::string CurrencyLowerCode(Currency currency);
// The member whose name is exactly `name` (case-sensitive); nullopt for anything else.
std::optional<Currency> ParseCurrency(std::string_view name);

}  // namespace SDK
