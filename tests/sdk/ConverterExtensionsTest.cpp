// The converter's two helpers: the substring test under each comparison, and the copy through JSON.
#include "sdk/currencies/ConverterExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

using SDK::Monetization::Currencies::ConverterExtensions;
using SDK::Monetization::Currencies::RequestAwaiter;
using SDK::Monetization::Currencies::StringComparison;

namespace {

TEST(ConverterExtensions, ContainsUnderEachComparison) {
    struct Case {
        std::optional<std::string_view> source;
        std::string_view toCheck;
        StringComparison comparison;
        bool contains;
    };
    const Case cases[] = {
        {"currency_exchange_feeds_EUR", "EUR", StringComparison::Ordinal, true},
        {"currency_exchange_feeds_EUR", "eur", StringComparison::Ordinal, false},
        {"currency_exchange_feeds_EUR", "eur", StringComparison::OrdinalIgnoreCase, true},
        {"currency_exchange_feeds_EUR", "FEEDS_e", StringComparison::OrdinalIgnoreCase, true},
        {"EU", "EUR", StringComparison::OrdinalIgnoreCase, false},  // longer than the text
        {"Ü", "ü", StringComparison::OrdinalIgnoreCase, false},     // only A-Z fold
        {"", "", StringComparison::Ordinal, true},                  // the empty text is in every text there
        {"usd", "", StringComparison::OrdinalIgnoreCase, true},
        {std::nullopt, "", StringComparison::Ordinal, false},  // no text at all
        {std::nullopt, "usd", StringComparison::OrdinalIgnoreCase, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConverterExtensions::Contains(c.source, c.toCheck, c.comparison), c.contains)
            << (c.source ? *c.source : "(none)") << " / " << c.toCheck << " / " << static_cast<int>(c.comparison);
    }
}

struct Entry {
    std::string code;
    double rate = 0.0;
    std::map<std::string, std::vector<int>> history;
    int lookups = 0;  // not part of the JSON form
};

void to_json(nlohmann::json& j, const Entry& e) { j = {{"code", e.code}, {"rate", e.rate}, {"history", e.history}}; }
void from_json(const nlohmann::json& j, Entry& e) {
    j.at("code").get_to(e.code);
    j.at("rate").get_to(e.rate);
    j.at("history").get_to(e.history);
}

TEST(RequestAwaiter, CloneKeepsWhatTheJsonFormCarriesAndNothingElse) {
    Entry original{"usd", 1.08, {{"2026", {1, 2}}, {"2027", {3}}}, 7};
    const auto copy = RequestAwaiter::Clone(original);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->code, "usd");
    EXPECT_EQ(copy->rate, 1.08);
    EXPECT_EQ(copy->history, original.history);
    EXPECT_EQ(copy->lookups, 0);  // left out of the JSON form, so not copied

    original.history["2026"].push_back(9);
    EXPECT_EQ(copy->history.at("2026"), (std::vector<int>{1, 2}));  // shares nothing with the original
}

TEST(RequestAwaiter, AnObjectWhoseJsonDoesNotReadBackGivesNothingWithAWarning) {
    engine::Log::ClearCapture();
    const Entry broken{"eur", std::nan(""), {}, 0};  // NaN is written as null, which is no number
    EXPECT_FALSE(RequestAwaiter::Clone(broken).has_value());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "RequestAwaiter: Clone: the object does not read back"));
}

}  // namespace
