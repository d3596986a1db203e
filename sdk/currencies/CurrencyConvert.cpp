/*
 * Holds one shared set of currency converters and sends each conversion to the one for the target
 * currency. Initialize replaces the set, and converters() hands it out after discarding it if an
 * engine it depended on has gone. Convert goes through converters(), so it does not use a
 * discarded set.
 */
#include "sdk/currencies/CurrencyConvert.h"

#include <algorithm>
#include <optional>

#include "platform/engine/Log.h"

namespace SDK::Monetization::Currencies {
namespace {

using Converters = std::vector<std::unique_ptr<CurrencyConverter>>;

// An empty optional means that no set exists; a set made from an empty currency list is still a
// set, so converters() then returns a pointer to an empty vector.
std::optional<Converters>& Storage() {
    static std::optional<Converters> converters;
    return converters;
}

}  // namespace

void CurrencyConvert::Initialize(std::vector<Currency> currencies) {
    Converters made;
    for (const Currency currency : currencies) {
        // USD, EUR, USD gives two converters, USD then EUR.
        const bool present = std::any_of(made.begin(), made.end(),
                                         [currency](const auto& converter) { return converter->GetCurrency() == currency; });
        if (!present) made.push_back(std::make_unique<CurrencyConverter>(currency));
    }
    // The new set is complete before it replaces the old one, so the converters of both exist for
    // a moment while the new ones are being made.
    Storage() = std::move(made);
}

// The pointer stays the property of this store. A later Initialize destroys the converters behind
// it, and so does a later call that finds one no longer alive, so callers should not keep it.
const std::vector<std::unique_ptr<CurrencyConverter>>* CurrencyConvert::converters() {
    auto& stored = Storage();
    // Converters of an engine that has ended belong to no run any more (tests start many engines).
    if (stored && std::any_of(stored->begin(), stored->end(), [](const auto& converter) { return !converter->Alive(); })) {
        stored.reset();
    }
    return stored ? &*stored : nullptr;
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
        if (result) result(false, value);
        return;
    }
    // An empty callback may be passed on, since the converter checks it before calling.
    target->Convert(from, value, result);
}

}  // namespace SDK::Monetization::Currencies
