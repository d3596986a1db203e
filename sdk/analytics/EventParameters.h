#pragma once
// Parameters of an analytics event: an ordered map from name to a typed value, or no map at all.
// Each back-end converts the values to what its service takes.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace SDK::Analytics {

// An exact decimal number, kept as its text ("0.99").
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

// A value of an enumeration: its member name and number.
struct EnumValue {
    std::string name;
    int32_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

using ParameterValue = std::variant<std::string, int32_t, double, bool, Decimal, EnumValue, nlohmann::json>;
using ParameterList = std::vector<std::pair<std::string, ParameterValue>>;
// No map at all is not the same as an empty map to every back-end.
using EventParameters = std::optional<ParameterList>;

// The value's text form: integers and floats in decimal, booleans "True"/"False", a decimal as written,
// an enumeration value by its member name, an object as JSON (a JSON text as the text itself).
std::string ParameterText(const ParameterValue& value);

}  // namespace SDK::Analytics
