/*
 * Converts the text of a remote-config entry to a number or a boolean on each read, and answers
 * zero or false instead of raising an error when the text does not fit.
 */
#include "platform/services/analytics/AnalyticsClient.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/engine/FromChars.h"

namespace engine {
namespace {

template <typename T>
T ParseWhole(const std::string& text) {
    T result{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = FromChars(text.data(), end, result);
    // The whole text must be used up: "42" gives 42, while "42x" stops at the x and gives 0.
    return error == std::errc() && stop == end ? result : T{};
}

}  // namespace

int64_t RemoteConfigEntry::LongValue() const { return ParseWhole<int64_t>(text_); }

double RemoteConfigEntry::DoubleValue() const { return ParseWhole<double>(text_); }

bool RemoteConfigEntry::BooleanValue() const {
    static constexpr std::array<const char*, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    std::string lower = text_;
    // The parameter is unsigned char because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kTrue.begin(), kTrue.end(), lower) != kTrue.end();
}

}  // namespace engine
