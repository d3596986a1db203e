#pragma once
// How the local ad network answers, per format and as a whole: load latency and fill, configured load and
// display failures, the watch time, when a reward is granted, the revenue of an impression, and the
// banner's refresh and height. Read from the "adNetwork" settings section.
#include <array>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ads/AdMediation.h"

namespace engine {

enum class AdRewardTiming { BeforeClose, AfterClose, Never };

struct AdFormatBehaviour {
    float fill = 1.0f;                // chance that a load fills, drawn from the random source
    float loadLatencySeconds = 0.5f;  // real time from the load to its answer
    std::string loadError;            // set: every load fails with this message
    std::string displayError;         // set: every show fails with this message
    float watchSeconds = 5.0f;        // full-screen: until the close button shows and the ad counts as watched
    AdRewardTiming reward = AdRewardTiming::BeforeClose;  // rewarded formats
    float rewardDelaySeconds = 1.0f;  // AfterClose: seconds after the close
    double revenue = 0.002;           // US dollars per impression
    std::string network = "PenstrokeLocal";
};

struct AdNetworkBehaviour {
    float initLatencySeconds = 0.2f;
    std::string countryCode = "US";
    std::string advertisingId = "00000000-0000-4000-8000-000000000000";
    std::string advertisingIdError;  // set: reading the advertising id fails with this text
    float autoCloseSeconds = 0.0f;   // above 0: a full-screen ad closes by itself after this long
    bool focusChanges = true;        // focus lost when a full-screen ad shows, gained when it closes
    float bannerRefreshSeconds = 30.0f;
    float bannerHeight = 90.0f;      // canvas units of the 540 × 960 reference screen
    std::array<AdFormatBehaviour, kAdFormats.size()> formats{};

    AdFormatBehaviour& format(AdFormat f) { return formats[static_cast<std::size_t>(f)]; }
    const AdFormatBehaviour& format(AdFormat f) const { return formats[static_cast<std::size_t>(f)]; }

    // From the "adNetwork" section: its top-level fields, and per format under "formats"/<name>
    // (a "default" entry first applies to every format). Bad values keep their default, with a warning.
    static AdNetworkBehaviour FromSettings();
    static AdNetworkBehaviour FromJson(const nlohmann::json& section);
};

}  // namespace engine
