#pragma once
// std::from_chars for float and double, which some standard libraries (the WebAssembly toolchain's)
// do not have yet; every build uses this one. Same contract: no leading blanks or '+', the C locale's decimal point, "inf" and
// "nan" accepted, value untouched on error; ptr is where parsing stopped.
#include <charconv>
#include <type_traits>

namespace engine {

std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// Whole numbers go to std::from_chars, so a template can parse any number type through here.
template <typename T>
    requires std::is_integral_v<T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

}  // namespace engine
