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

// The other way, for callers that build their parameters as JSON, in the object's order: texts,
// booleans and 32-bit integers keep their types, other numbers become 64-bit floats, anything else stays
// JSON. No map for anything but an object.
EventParameters ParametersFromJson(const nlohmann::ordered_json& object);

}  // namespace SDK::Analytics
