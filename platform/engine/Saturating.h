#pragma once
// Counters that stop at their type's limit instead of overflowing: a count kept since installation can
// grow for years, and a stored one can already be at the limit.
#include <limits>
#include <type_traits>

namespace engine {

template <typename T>
constexpr T SaturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T sum{};
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return sum;
}

}  // namespace engine
