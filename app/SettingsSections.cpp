/*
 * Compares the top-level names of the settings with a fixed list and logs a warning for each name
 * the list lacks.
 */
#include "app/SettingsSections.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/engine/Log.h"

namespace application {
namespace {

// Every section some part reads: the engine and its services, the SDK layer, the game.
constexpr std::array<std::string_view, 21> kReadSections = {
    "system",     "screen",        "review", "haptics", "web",    "gameplayAnalytics", "social",
    "attribution", "connection",   "debug",  "SDKTools", "ads",   "iap",               "store",
    "analytics",  "analyticsService", "remoteConfig", "adNetwork", "random", "clock", "game",
};

}  // namespace

void WarnAboutUnreadSections(const nlohmann::json& settings) {
    // On an array, items() would yield the indices as names, so "0" would be reported as a
    // section.
    if (!settings.is_object()) return;
    for (const auto& [name, value] : settings.items()) {
        // The match is exact and case-sensitive: "ads" passes, "Ads" is reported.
        if (std::find(kReadSections.begin(), kReadSections.end(), name) == kReadSections.end()) {
            engine::Log::Warning("Settings: no part of the game reads the section \"{0}\"; it is ignored", name);
        }
    }
}

}  // namespace application
