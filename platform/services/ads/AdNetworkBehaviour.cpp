/*
 * Builds the local ad network's behaviour by laying settings over built-in defaults. FromSettings
 * fetches the section, or an empty object when there is none, and hands it to FromJson, which
 * overwrites the defaults field by field. Formats are read in two layers, a shared entry and then
 * the format's own, so the later layer wins. The numbers are held to a range.
 */
#include "platform/services/ads/AdNetworkBehaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SettingsSection.h"

namespace engine {
namespace {

constexpr float kLongest = 3600.0f;  // seconds; longer waits are a mistake in the settings

// An absent reward keeps what the field already holds, which for a format's own entry may be the
// shared value. An unknown word warns and keeps it too.
void ReadReward(const SettingsSection& section, AdRewardTiming& field) {
    std::string name;
    section.Read("reward", name);
    if (name.empty()) return;
    if (name == "beforeClose") {
        field = AdRewardTiming::BeforeClose;
    } else if (name == "afterClose") {
        field = AdRewardTiming::AfterClose;
    } else if (name == "never") {
        field = AdRewardTiming::Never;
    } else {
        Log::Warning("Setting {0}/reward must be beforeClose, afterClose or never; '{1}' is neither", section.path(),
                     name);
    }
}

void ReadFormat(const SettingsSection& section, AdFormatBehaviour& f) {
    section.ReadBetween("fill", f.fill, 0.0f, 1.0f);
    section.ReadBetween("loadLatencySeconds", f.loadLatencySeconds, 0.0f, kLongest);
    section.Read("loadError", f.loadError);
    section.Read("displayError", f.displayError);
    section.ReadBetween("watchSeconds", f.watchSeconds, 0.0f, kLongest);
    ReadReward(section, f.reward);
    section.ReadBetween("rewardDelaySeconds", f.rewardDelaySeconds, 0.0f, kLongest);
    section.ReadBetween("revenue", f.revenue, 0.0, 1000.0);
    section.Read("network", f.network);
}

}  // namespace

AdNetworkBehaviour AdNetworkBehaviour::FromJson(const nlohmann::json& json) {
    AdNetworkBehaviour b;
    const SettingsSection section(json, "/adNetwork");
    section.ReadBetween("initLatencySeconds", b.initLatencySeconds, 0.0f, kLongest);
    section.Read("countryCode", b.countryCode);
    section.Read("advertisingId", b.advertisingId);
    section.Read("advertisingIdError", b.advertisingIdError);
    section.ReadBetween("autoCloseSeconds", b.autoCloseSeconds, 0.0f, kLongest);
    section.Read("focusChanges", b.focusChanges);
    // 0 lies within the range and means that no refresh is planned.
    section.ReadBetween("bannerRefreshSeconds", b.bannerRefreshSeconds, 0.0f, kLongest);
    section.ReadBetween("bannerHeight", b.bannerHeight, 1.0f, 960.0f);
    const SettingsSection formats = section.Child("formats");
    const SettingsSection shared = formats.Child("default");
    for (AdFormat format : kAdFormats) {
        // The order decides which value wins: with fill 0.2 under "default" and 0.9 under one
        // format, that format ends at 0.9 and the others at 0.2.
        ReadFormat(shared, b.format(format));
        ReadFormat(formats.Child(AdFormatName(format)), b.format(format));
    }
    return b;
}

AdNetworkBehaviour AdNetworkBehaviour::FromSettings() {
    return FromJson(Setting<nlohmann::json>("/adNetwork", nlohmann::json::object()));
}

}  // namespace engine
