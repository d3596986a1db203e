/*
 * Keeps a set of converters, one per requested currency, in the engine's service registry and
 * answers each conversion by searching that set for the target currency. Initialize has to come
 * first, because the lookup reads what it installed. The converter that is found does the
 * arithmetic with its own feed.
 */
#include "sdk/currencies/CurrencyConvert.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"

namespace SDK::Monetization::Currencies {
namespace {

// The converters of the running engine, in its service registry: they end with it, so an engine
// started afterwards (tests start many) never sees converters of one that has gone.
struct Converters {
    std::vector<std::unique_ptr<CurrencyConverter>> all;
};

}  // namespace

void CurrencyConvert::Initialize(std::vector<Currency> currencies) {
    // The new set is completed before it is installed, so the earlier converters still answer
    // while these are constructed.
    auto made = std::make_unique<Converters>();
    for (const Currency currency : currencies) {
        // Repeats are dropped here: USD, EUR, USD makes two converters, USD first.
        const bool present = std::any_of(made->all.begin(), made->all.end(),
                                         [currency](const auto& converter) { return converter->GetCurrency() == currency; });
        if (!present) made->all.push_back(std::make_unique<CurrencyConverter>(currency));
    }
    engine::Services().Install(std::move(made));
}

const std::vector<std::unique_ptr<CurrencyConverter>>* CurrencyConvert::converters() {
    const auto* stored = engine::Services().Find<Converters>();
    return stored ? &stored->all : nullptr;
}

void CurrencyConvert::Convert(Currency from, Currency to, double value,
                              std::function<void(bool success, double value)> result) {
    const CurrencyConverter* target = nullptr;
    if (const auto* all = converters()) {
        const auto found = std::find_if(all->begin(), all->end(),
                                        [to](const auto& converter) { return converter->GetCurrency() == to; });
        if (found != all->end()) target = found->get();
    }
    if (!target) {
        engine::Log::Warning("Cannot convert to {0} Currencies must be initialized before convert!", CurrencyName(to));
        // The amount goes back unconverted, still in `from`, so the callback has to look at
        // success first.
        if (result) result(false, value);
        return;
    }
    target->Convert(from, value, result);
}

}  // namespace SDK::Monetization::Currencies
