#pragma once
// The converters into the revenue keys' currencies, made once at start-up, and conversion through them.
#include <functional>
#include <memory>
#include <vector>

#include "sdk/currencies/Currency.h"
#include "sdk/currencies/CurrencyConverter.h"

namespace SDK::Monetization::Currencies {

class CurrencyConvert {
public:
    // One converter per distinct currency, in the order first named; each starts its download. The
    // earlier converters are dropped and their downloads stopped.
    static void Initialize(std::vector<Currency> currencies);

    // Through the first converter into `to`: result(success, value), called before the call returns.
    // Without converters, or without one into `to`, a warning and result(false, value).
    static void Convert(Currency from, Currency to, double value, std::function<void(bool success, double value)> result);

    // The converters of the last Initialize; null before it and once the engine they were made in has gone.
    static const std::vector<std::unique_ptr<CurrencyConverter>>* converters();
};

}  // namespace SDK::Monetization::Currencies
