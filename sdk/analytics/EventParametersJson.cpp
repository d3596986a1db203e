/*
 * Converts event parameters to JSON, one value at a time, with the type of each value choosing its
 * form.
 */
#include "sdk/analytics/EventParametersJson.h"

#include <type_traits>

namespace SDK::Analytics {

nlohmann::json ParameterToJson(const ParameterValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Decimal>) {
                // The text "0.99" parses to the number 0.99; text that is not a number fails
                // without an exception and is kept as a string.
                nlohmann::json number = nlohmann::json::parse(v.text, nullptr, false);
                return number.is_number() ? number : nlohmann::json(v.text);
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                return v.name;
            } else {
                return v;
            }
        },
        value);
}

nlohmann::json ParametersToJson(const ParameterList& parameters) {
    // Starts as an object so that an empty list gives {} and not null.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : parameters) object[name] = ParameterToJson(value);
    return object;
}

}  // namespace SDK::Analytics
