#include "platform/services/ads/AdMediation.h"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::array<const char*, kAdFormats.size()> kFormatNames = {"AppOpen",  "Banner",
                                                                     "Interstitial", "Rewarded",
                                                                     "RewardedInterstitial", "MRec"};

}  // namespace

const char* AdFormatName(AdFormat format) {
    const auto index = static_cast<std::size_t>(format);
    return index < kFormatNames.size() ? kFormatNames[index] : "Unknown";
}

bool IsFullScreen(AdFormat format) { return format != AdFormat::Banner && format != AdFormat::MRec; }

std::string AdWaterfallInfo::ToString() const {
    std::string text = fmt::format("Waterfall '{0}' (test: {1}), {2} ms:", name, testName.empty() ? "none" : testName,
                                   latencyMillis);
    for (const NetworkResponse& response : responses) {
        text += fmt::format(" [{0}: {1}, {2} ms]", response.network, response.answer, response.latencyMillis);
    }
    return text;
}

std::string AdErrorInfo::ToString() const { return fmt::format("AdError(code: {0}, message: {1})", code, message); }

}  // namespace engine
