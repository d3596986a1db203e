#include "platform/engine/FromChars.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {

float ToNumber(const char* text, char** end, float) { return std::strtof(text, end); }
double ToNumber(const char* text, char** end, double) { return std::strtod(text, end); }

// One parser on every standard library: strtod, correctly rounded (the program keeps the C locale). It
// reads leading blanks, a '+' and hexadecimal, which from_chars does not: those are refused or cut off first.
template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    std::string text(first, last);
    if (text.empty() || text.front() == '+' || text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r')) {
        return {first, std::errc::invalid_argument};
    }
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
        text.resize(sign + 1);
    }
    char* end = nullptr;
    errno = 0;
    const T parsed = ToNumber(text.c_str(), &end, T{});
    const auto used = static_cast<std::size_t>(end - text.c_str());
    if (used == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
    value = parsed;
    return {first + used, std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

}  // namespace engine
