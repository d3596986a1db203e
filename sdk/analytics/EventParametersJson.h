#pragma once
// Event parameters as typed JSON, for services that take values with their own types: text stays text,
// numbers and booleans stay numbers and booleans, a decimal becomes a number, an enumeration value its
// member name.
#include <nlohmann/json.hpp>

#include "sdk/analytics/EventParameters.h"

namespace SDK::Analytics {

nlohmann::json ParameterToJson(const ParameterValue& value);
// An object of name → value (a repeated name keeps its last value).
nlohmann::json ParametersToJson(const ParameterList& parameters);

}  // namespace SDK::Analytics
