/*
 * Works out the type of a remote-config value from its text. GetValue tests the cases in a fixed
 * order: empty, boolean, number, then plain text. The parsers rely on IsUnsignedDecimal having
 * accepted the text first, so they do not check for stray characters themselves. TypeName and
 * ToText work on the resulting variant.
 */
#include "sdk/analytics/remoteconfig/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "platform/engine/FromChars.h"

namespace SDK::Analytics::RemoteConfig {
namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Optional digits, an optional point, at least one digit: no sign, no blanks, no exponent.
bool IsUnsignedDecimal(const std::string& text) {
    const std::size_t point = text.find('.');
    // Without a point the whole text counts as the fraction, so one check covers both forms. ".5"
    // passes, while "5." has an empty fraction and "1.2.3" a fraction with a point in it, so both
    // fail.
    const std::string whole = point == std::string::npos ? "" : text.substr(0, point);
    const std::string fraction = point == std::string::npos ? text : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    return !fraction.empty() && digits(whole) && digits(fraction);
}

int32_t ParseInteger(const std::string& text, const std::string& key) {
    int32_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // With digits only, the range is the one thing that can fail: 2147483647 parses, 2147483648
    // throws.
    if (error == std::errc::result_out_of_range) {
        throw RemoteConfigError(fmt::format("Remote value with key: {0} is too large for an Int32: {1}", key, text));
    }
    return result;
}

double ParseDouble(const std::string& text) {
    double result = 0.0;
    engine::FromChars(text.data(), text.data() + text.size(), result);
    return result;
}

}  // namespace

const char* TypeName(const TypedValue& value) {
    // Indexed by the variant's alternative, so the order must match the one in TypedValue.
    static constexpr const char* kNames[] = {"String", "Boolean", "Int32", "Double"};
    return kNames[value.index()];
}

std::string ToText(const TypedValue& value) {
    // One overload per alternative; std::visit picks the exact match, so a boolean prints as a
    // word and not as a number.
    struct {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(int32_t number) const { return std::to_string(number); }
        std::string operator()(double number) const { return fmt::format("{}", number); }
    } text;
    return std::visit(text, value);
}

TypedValue RemoteConfigValue::GetValue() const {
    if (value.empty()) return std::string();
    const std::string lower = Lower(value);
    if (lower == "true" || lower == "false") return lower == "true";
    std::string pointed = value;
    // Done on a copy so that text which turns out not to be a number keeps its commas. "1,5"
    // becomes 1.5, and "1,000" becomes the float 1, not a thousand.
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    if (!IsUnsignedDecimal(pointed)) return value;
    // A comma is read as the decimal point whatever the device's number format.
    if (pointed.find('.') != std::string::npos) return ParseDouble(pointed);
    // No point in the changed copy means no comma in the original, so value holds digits only
    // here: "007" gives 7.
    return ParseInteger(value, key);
}

}  // namespace SDK::Analytics::RemoteConfig
