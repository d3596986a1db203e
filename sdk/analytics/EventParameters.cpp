/*
 * Turns typed event parameters into text by visiting the variant with one overload per type.
 */
#include "sdk/analytics/EventParameters.h"

#include <fmt/format.h>

namespace SDK::Analytics {

std::string ParameterText(const ParameterValue& value) {
    struct {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(int32_t number) const { return std::to_string(number); }
        // Gives the shortest text that reads back as the same number: 0.1 becomes "0.1", where
        // std::to_string would give "0.100000".
        std::string operator()(double number) const { return fmt::format("{}", number); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(const Decimal& number) const { return number.text; }
        std::string operator()(const EnumValue& member) const { return member.name; }
        std::string operator()(const nlohmann::json& object) const {
            // dump() would put quotes around a JSON text.
            return object.is_string() ? object.get<std::string>() : object.dump();
        }
    } text;
    return std::visit(text, value);
}

}  // namespace SDK::Analytics
