/*
 * Checks currency conversion against rates downloaded from a test server. Initialize creates one
 * converter per distinct target currency and requests its feed; Convert then picks the converter
 * by target, divides the amount by the source currency's rate and answers through a callback with
 * a success flag and a value. On failure the value is the amount that was passed in. Initialize
 * has to come before Convert, and a rate is usable only once its feed has arrived.
 */
#include <gtest/gtest.h>

#include <limits>

#include "FeedWorld.h"
#include "sdk/currencies/CurrencyConvert.h"

using SDK::Currency;
using SDK::Monetization::Currencies::CurrencyConvert;
using SDK::Monetization::Currencies::CurrencyConverter;
using testsupport::FeedWorld;

namespace {

// Keeping called apart from success tells a callback that never ran from one that reported
// failure.
struct Answer {
    bool called = false;
    bool success = false;
    double value = 0.0;
};

// The callback writes to a local by reference, so this relies on Convert answering before it
// returns. A later answer would write to a variable that no longer exists.
Answer ConvertNow(Currency from, Currency to, double value) {
    Answer answer;
    CurrencyConvert::Convert(from, to, value, [&answer](bool success, double converted) {
        answer = {true, success, converted};
    });
    return answer;
}

// An EUR converter whose download has brought in usd at 1.08 and gbp at 1.
class ConvertWithFeed : public ::testing::Test {
protected:
    // The feed is served before Initialize, which sends its request at once. A fatal failure in
    // here makes the test body be skipped, so no test runs without rates.
    void SetUp() override {
        world_.Serve("eur", {.body = nlohmann::json{{"usd", FeedWorld::Entry("USD", 1.08)},
                                                    {"gbp", FeedWorld::Entry("GBP", 1.0)},
                                                    {"chf", FeedWorld::Entry("CHF", 1e-300)}}
                                         .dump()});
        CurrencyConvert::Initialize({Currency::EUR});
        ASSERT_TRUE(world_.WaitForOutcomes(1));
        ASSERT_EQ(FeedWorld::Lines(engine::LogLevel::Info, "CurrencyConverter: Update feeds: EUR"), 1);
    }
    FeedWorld world_;
};

}  // namespace

TEST_F(ConvertWithFeed, DividesByTheRateAndRoundsToFourPlacesHalvesToEven) {
    struct Case {
        Currency from;
        double value;
        bool success;
        double expected;
    };
    // Rounding works on ten-thousandths: 2.00025 is 20002.5 of them and goes to 20002, while
    // 2.00035 is 20003.5 and goes to 20004. The EUR row keeps all six decimals because no rounding
    // is applied to it.
    const Case cases[] = {
        {Currency::USD, 10.0, true, 9.2593},     // 9.259259...
        {Currency::EUR, 10.123456, true, 10.123456},  // the converter's own currency stays as it is
        {Currency::GBP, 2.00025, true, 2.0002},  // a half goes to the even neighbour
        {Currency::GBP, 2.00035, true, 2.0004},
        {Currency::GBP, 0.0001, true, 0.0001},
        {Currency::GBP, 0.00009, true, 0.0},     // below 0.0001
        {Currency::USD, 0.0001, true, 0.0},      // 0.0000926
        {Currency::USD, -10.0, true, 0.0},       // negative amounts too
        {Currency::JPY, 10.0, false, 10.0},      // no entry: the value comes back unconverted
        {Currency::CHF, 1.0, true, 1e300},       // a tiny rate still converts while the amount is finite
        {Currency::CHF, 1e10, false, 1e10},      // 1e310 is beyond a double: never reported as converted
        {Currency::GBP, std::numeric_limits<double>::infinity(), false, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        const Answer answer = ConvertNow(c.from, Currency::EUR, c.value);
        EXPECT_TRUE(answer.called) << SDK::CurrencyName(c.from) << " " << c.value;
        EXPECT_EQ(answer.success, c.success) << SDK::CurrencyName(c.from) << " " << c.value;
        EXPECT_DOUBLE_EQ(answer.value, c.expected) << SDK::CurrencyName(c.from) << " " << c.value;
    }
}

TEST_F(ConvertWithFeed, ACodeThatNamesNoMemberFailsWithTheValue) {
    // The converter is called directly because only this overload takes a code as text.
    const CurrencyConverter& converter = *CurrencyConvert::converters()->front();
    // Matching is case-sensitive: the feed's own key is usd, yet only USD is accepted as a code.
    for (const char* code : {"usd", "Usd", "", "XYZ"}) {
        Answer answer;
        converter.Convert(code, 10.0, [&answer](bool success, double value) { answer = {true, success, value}; });
        EXPECT_TRUE(answer.called) << code;
        EXPECT_FALSE(answer.success) << code;
        EXPECT_EQ(answer.value, 10.0) << code;
    }
    // The same converter and amount with a valid code succeed, so the failures above come from the
    // codes alone.
    Answer known;
    converter.Convert("USD", 10.0, [&known](bool success, double value) { known = {true, success, value}; });
    EXPECT_TRUE(known.success);
    EXPECT_DOUBLE_EQ(known.value, 9.2593);
}

TEST_F(ConvertWithFeed, IntoACurrencyWithoutConverterWarnsAndFails) {
    // The EUR feed does hold a gbp rate, but converters are chosen by target and none was created
    // for GBP.
    const Answer answer = ConvertNow(Currency::USD, Currency::GBP, 3.5);
    EXPECT_TRUE(answer.called);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.value, 3.5);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "Cannot convert to GBP Currencies must be initialized before convert!"));
}

TEST(CurrencyConvert, RepeatedCurrenciesShareOneConverterAndRequestInOrder) {
    FeedWorld world;
    // The second EUR adds no converter and no request; the list keeps the order of first
    // appearance.
    CurrencyConvert::Initialize({Currency::EUR, Currency::USD, Currency::EUR});
    const auto* converters = CurrencyConvert::converters();
    ASSERT_NE(converters, nullptr);
    ASSERT_EQ(converters->size(), 2u);
    EXPECT_EQ((*converters)[0]->GetCurrency(), Currency::EUR);
    EXPECT_EQ((*converters)[1]->GetCurrency(), Currency::USD);
    // Both first requests are sent while Initialize runs.
    std::vector<std::string> lines;
    for (const auto& line : engine::Log::Captured()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (line.text.rfind("CurrencyConverter request: ", 0) == 0) lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"CurrencyConverter request: " + world.server().Url("/currency/eur.json"),
                                               "CurrencyConverter request: " + world.server().Url("/currency/usd.json")}));
    // The log lines show only that the requests were issued; this waits until the server has
    // received both.
    ASSERT_TRUE(world.PumpUntil([&] { return world.server().Requests().size() == 2; }));
}

TEST(CurrencyConvert, ConvertingBeforeInitializeWarnsAndFails) {
    FeedWorld world;  // a fresh engine: converters of an earlier one do not count
    const Answer answer = ConvertNow(Currency::USD, Currency::EUR, 1.25);
    EXPECT_TRUE(answer.called);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.value, 1.25);
    // Without Initialize there is no list at all rather than an empty one, and the failed
    // conversion has not created one.
    EXPECT_EQ(CurrencyConvert::converters(), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "Cannot convert to EUR Currencies must be initialized before convert!"));
}
