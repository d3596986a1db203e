#include "platform/services/web/WebLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// The member as a whole number of at least 1 and at most `most`, or the fallback with a warning.
template <typename T>
T PositiveMember(const nlohmann::json& section, const char* name, T fallback, T most) {
    const auto it = section.find(name);
    if (it == section.end()) return fallback;
    if (!it->is_number_integer()) {
        Log::Warning("Setting /web/{0} is not a whole number; using {1}", name, fallback);
        return fallback;
    }
    if (it->is_number_unsigned() ? it->get<unsigned long long>() > static_cast<unsigned long long>(most)
                                 : it->get<long long>() < 1 || it->get<long long>() > static_cast<long long>(most)) {
        Log::Warning("Setting /web/{0} is out of range (1 to {1}); using {2}", name, most, fallback);
        return fallback;
    }
    return it->get<T>();
}

}  // namespace

WebLimits WebLimits::FromSettings(const nlohmann::json& section) {
    WebLimits limits;
    if (section.is_null()) return limits;
    if (!section.is_object()) {
        Log::Warning("Setting /web is not an object; the web limits keep their defaults");
        return limits;
    }
    // A time-out beyond a day is a mistake, not a wish to wait forever.
    constexpr int kLongestTimeoutSeconds = 24 * 60 * 60;
    // The most a size holds where sizes have 32 bits (a browser's), and what JSON's integers hold elsewhere.
    constexpr auto kLargestAnswer = static_cast<std::size_t>(std::min<unsigned long long>(
        std::numeric_limits<long long>::max(), std::numeric_limits<std::size_t>::max()));
    limits.maxAnswerBytes = PositiveMember<std::size_t>(section, "maxAnswerBytes", kDefaultMaxAnswerBytes, kLargestAnswer);
    limits.defaultTimeoutSeconds =
        PositiveMember<int>(section, "defaultTimeoutSeconds", kDefaultTimeoutSeconds, kLongestTimeoutSeconds);
    return limits;
}

int WebLimits::TimeoutFor(int requestedSeconds) const {
    return requestedSeconds > 0 ? requestedSeconds : defaultTimeoutSeconds;
}

std::string WebLimits::AnswerTooLargeError(std::size_t limit) {
    return fmt::format("the answer is larger than the limit of {0} bytes", limit);
}

bool AnswerBuffer::Append(std::string_view chunk) {
    if (overflowed_) return false;
    if (chunk.size() > limit_ - body_.size()) {
        overflowed_ = true;
        return false;
    }
    body_.append(chunk);  // a failed allocation throws to the transport, which ends the request
    held_ = std::max(held_, body_.size());
    return true;
}

}  // namespace engine
