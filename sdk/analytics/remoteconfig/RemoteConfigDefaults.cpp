/*
 * Turns the declared remote-config keys into typed defaults and writes these out as text.
 * BuildDefaults parses each declaration through GetValue and logs what it leaves out; the two text
 * functions then walk its result in the same order.
 */
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace SDK::Analytics::RemoteConfig {

Defaults BuildDefaults(const std::vector<RemoteConfigValue>& declared) {
    Defaults defaults;
    for (const RemoteConfigValue& value : declared) {
        // Looks only at accepted entries: if the first declaration of a key failed to parse, a
        // later one with that key can still be taken.
        const bool repeated = std::any_of(defaults.begin(), defaults.end(),
                                          [&](const auto& entry) { return entry.first == value.key; });
        if (repeated) {
            engine::Log::Error("Analytics Remote config key {0} is declared twice; the first declaration holds", value.key);
            continue;
        }
        try {
            // GetValue throws before the entry is added, so a failed parse leaves the list
            // unchanged.
            defaults.emplace_back(value.key, value.GetValue());
        } catch (const RemoteConfigError& error) {
            engine::Log::Error("Analytics Remote config default skipped: {0}", error.what());
        }
    }
    return defaults;
}

std::string DefaultsLogLine(const Defaults& defaults) {
    std::string line = "Analytics Remote config defaults:\n";
    for (const auto& [key, value] : defaults) {
        const std::string text = ToText(value);
        // An entry b holding 3 gives "\n 3 b:3".
        line += fmt::format("\n {0} {1}:{2}", text, key, text);
    }
    return line;
}

std::string DefaultsSummary(const Defaults& defaults) {
    std::string summary;
    for (const auto& [key, value] : defaults) summary += fmt::format("{0}: {1},", key, ToText(value));
    // Removes the comma after the last entry; without entries the text stays empty and there is
    // nothing to remove.
    if (summary.size() > 1) summary.pop_back();
    return summary;
}

}  // namespace SDK::Analytics::RemoteConfig
