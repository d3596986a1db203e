/*
 * Reads revenue keys from JSON settings. The list reader passes each entry to FromJson, which
 * answers with a complete event or nothing, so one bad entry costs only itself and the others keep
 * their order.
 */
#include "sdk/analytics/RevenueEvent.h"

#include "platform/engine/Log.h"

namespace SDK::Analytics {

std::optional<RevenueEvent> RevenueEvent::FromJson(const nlohmann::json& value) {
    // The checks run left to right: on a const JSON object, operator[] needs the key to exist, so
    // contains must come first.
    if (!value.is_object() || !value.contains("Key") || !value["Key"].is_string() || !value.contains("Currency")) {
        return std::nullopt;
    }
    const nlohmann::json& currency = value["Currency"];
    std::optional<SDK::Currency> parsed;
    if (currency.is_string()) parsed = ParseCurrency(currency.get<std::string>());
    // The range is tested in 64 bits before the narrowing cast, so a huge number cannot wrap round
    // into a valid currency. Valid numbers run from 0 to kCurrencyCount - 1.
    if (currency.is_number_integer() && currency.get<int64_t>() >= 0 &&
        currency.get<int64_t>() < static_cast<int64_t>(kCurrencyCount)) {
        parsed = static_cast<SDK::Currency>(currency.get<int32_t>());
    }
    // An empty name is refused as well, even with a good currency.
    if (!parsed || value["Key"].get<std::string>().empty()) return std::nullopt;
    return RevenueEvent(value["Key"].get<std::string>(), *parsed);
}

std::vector<RevenueEvent> RevenueEventsFromJson(const nlohmann::json& list, const char* setting) {
    std::vector<RevenueEvent> events;
    if (!list.is_array()) {
        engine::Log::Warning("Setting /analytics/{0} is not a list; no revenue keys", setting);
        return events;
    }
    for (const nlohmann::json& entry : list) {
        if (std::optional<RevenueEvent> event = RevenueEvent::FromJson(entry)) {
            events.push_back(std::move(*event));
        } else {
            engine::Log::Warning("Setting /analytics/{0}: {1} is not a revenue key; left out", setting, entry.dump());
        }
    }
    return events;
}

}  // namespace SDK::Analytics
