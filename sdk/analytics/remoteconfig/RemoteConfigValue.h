#pragma once
// A remote-configuration key the game may read, declared with its default written as text. The text
// decides the type the key can be read as: a boolean, a 32-bit integer, a 64-bit float or a text.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace SDK::Analytics::RemoteConfig {

// A default as the remote-configuration service takes it.
using TypedValue = std::variant<std::string, bool, int32_t, double>;

// A typed read the declared default does not allow, or a default that cannot be parsed.
class RemoteConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "String", "Boolean", "Int32" or "Double": the name of the value's type in error messages.
const char* TypeName(const TypedValue& value);
// The value as the system's texts print it: booleans "True"/"False", numbers in decimal.
std::string ToText(const TypedValue& value);

class RemoteConfigValue {
public:
    RemoteConfigValue(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

    const std::string& Key() const { return key; }
    // The default as a typed value, parsed afresh at every read (see GetValue).
    TypedValue Value() const { return GetValue(); }

    // "" for an empty text; "true"/"false" in any case for a boolean; an unsigned decimal with an
    // optional point (a comma counts as one) for a number, a float when it has a point; anything else
    // stays text. Throws RemoteConfigError for an integer beyond the 32-bit range.
    TypedValue GetValue() const;

    std::string key;
    std::string value;  // as authored
};

}  // namespace SDK::Analytics::RemoteConfig
