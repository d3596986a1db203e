/*
 * Guards the fixed numbering of the currencies and the exact match between each member and its
 * three-letter upper-case name.
 */
#include <gtest/gtest.h>

#include "sdk/currencies/Currency.h"

using SDK::Currency;

TEST(Currency, MembersKeepTheirNumbers) {
    // Spread from first to last, so a member inserted or removed in between shifts at least the
    // final number.
    const std::pair<Currency, int> checkPoints[] = {{Currency::AED, 0},   {Currency::EUR, 48},  {Currency::SOS, 110},
                                                    {Currency::RUB, 120}, {Currency::USD, 138}, {Currency::UYI, 150},
                                                    {Currency::ZWL, 168}};
    for (const auto& [currency, number] : checkPoints) {
        EXPECT_EQ(static_cast<int>(currency), number) << SDK::CurrencyName(currency);
    }
    EXPECT_EQ(SDK::kCurrencyCount, 169u);
}

TEST(Currency, EveryNameReadsBackAsItsMember) {
    // The cast relies on the numbers running from 0 to 168 without gaps.
    for (std::size_t i = 0; i < SDK::kCurrencyCount; ++i) {
        const auto currency = static_cast<Currency>(i);
        const std::string name = SDK::CurrencyName(currency);
        ASSERT_EQ(name.size(), 3u) << i;
        EXPECT_EQ(SDK::ParseCurrency(name), currency) << name;
    }
    EXPECT_STREQ(SDK::CurrencyName(Currency::KWD), "KWD");
    EXPECT_EQ(static_cast<int>(Currency::MGA), static_cast<int>(Currency::KWD) + 1);
    EXPECT_EQ(SDK::CurrencyLowerCode(Currency::USD), "usd");
}

TEST(Currency, TextThatNamesNoMemberIsRefused) {
    // "48" is refused although it is EUR's number: only names are read.
    for (const char* text : {"eur", "Eur", "EUR ", " EUR", "", "XYZ", "EURO", "0", "48"}) {
        EXPECT_EQ(SDK::ParseCurrency(text), std::nullopt) << '"' << text << '"';
    }
}
