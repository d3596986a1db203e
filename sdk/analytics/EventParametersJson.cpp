#include "sdk/analytics/EventParametersJson.h"

#include <limits>
#include <type_traits>

namespace SDK::Analytics {

nlohmann::json ParameterToJson(const ParameterValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Decimal>) {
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
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : parameters) object[name] = ParameterToJson(value);
    return object;
}

EventParameters ParametersFromJson(const nlohmann::ordered_json& object) {
    if (!object.is_object()) return std::nullopt;
    ParameterList parameters;
    for (const auto& [name, value] : object.items()) {
        if (value.is_string()) {
            parameters.emplace_back(name, value.get<std::string>());
        } else if (value.is_boolean()) {
            parameters.emplace_back(name, value.get<bool>());
        } else if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
                   value <= std::numeric_limits<int32_t>::max()) {
            parameters.emplace_back(name, value.get<int32_t>());
        } else if (value.is_number()) {
            parameters.emplace_back(name, value.get<double>());
        } else {
            parameters.emplace_back(name, nlohmann::json::parse(value.dump()));
        }
    }
    return parameters;
}

}  // namespace SDK::Analytics
