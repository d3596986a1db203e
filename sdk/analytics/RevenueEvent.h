#pragma once
// One automatic revenue report: the event name to send and the currency it is reported in.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/currencies/Currency.h"

namespace SDK::Analytics {

struct RevenueEvent {
    std::string Key;
    SDK::Currency Currency = SDK::Currency::AED;

    RevenueEvent() = default;
    RevenueEvent(std::string key, SDK::Currency currency) : Key(std::move(key)), Currency(currency) {}
    bool operator==(const RevenueEvent&) const = default;

    // {"Key": "ads_revenue", "Currency": "EUR"}; the currency also by its number. Empty for anything else.
    static std::optional<RevenueEvent> FromJson(const nlohmann::json& value);
};

// A list of revenue events from settings; entries that cannot be read are left out with a warning
// naming `setting`, anything but a list gives none (with a warning).
std::vector<RevenueEvent> RevenueEventsFromJson(const nlohmann::json& list, const char* setting);

}  // namespace SDK::Analytics
