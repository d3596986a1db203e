/*
 * Turns the settings' list of remote values into typed defaults and prints them. DeclaredDefaults
 * checks only the JSON shape; BuildDefaults then parses the texts and drops repeats, and its
 * result feeds both text builders. Declaration order is kept throughout.
 */
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace SDK::Analytics::RemoteConfig {

Defaults BuildDefaults(const std::vector<RemoteConfigValue>& declared) {
    Defaults defaults;
    for (const RemoteConfigValue& value : declared) {
        // Looks only at accepted entries, so a key whose first default threw can still be taken
        // from a later declaration.
        const bool repeated = std::any_of(defaults.begin(), defaults.end(),
                                          [&](const auto& entry) { return entry.first == value.key; });
        if (repeated) {
            engine::Log::Error("Analytics Remote config key {0} is declared twice; the first declaration holds", value.key);
            continue;
        }
        try {
            // GetValue throws before anything is appended, so a failed entry leaves the list as it
            // was.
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
        // The heading's newline and the piece's own leave a blank line before the first entry.
        line += fmt::format("\n {0} {1}:{2}", text, key, text);
    }
    return line;
}

std::string DefaultsSummary(const Defaults& defaults) {
    std::string summary;
    for (const auto& [key, value] : defaults) summary += fmt::format("{0}: {1},", key, ToText(value));
    // Drops the last comma: "a: True,b: 3," becomes "a: True,b: 3". Without entries the text is
    // empty, and pop_back must not run.
    if (summary.size() > 1) summary.pop_back();
    return summary;
}

std::vector<RemoteConfigValue> DeclaredDefaults(const nlohmann::json& section, std::vector<RemoteConfigValue> fallback) {
    // An empty list that is present does not bring in the fallback; it declares nothing.
    if (!section.contains("remoteConfigDefaults")) return fallback;
    const nlohmann::json& list = section["remoteConfigDefaults"];
    if (!list.is_array()) {
        engine::Log::Warning("Setting /analytics/remoteConfigDefaults is not a list; declaring no remote values");
        return {};
    }
    std::vector<RemoteConfigValue> declared;
    for (const nlohmann::json& entry : list) {
        // The object test comes first because value() throws on other JSON types. A missing member
        // reads as null and fails like a wrong type; the number 3 is refused, the text "3"
        // accepted.
        if (!entry.is_object() || !entry.value("key", nlohmann::json()).is_string() ||
            !entry.value("value", nlohmann::json()).is_string()) {
            engine::Log::Warning("Setting /analytics/remoteConfigDefaults holds an entry without texts \"key\" and "
                                 "\"value\"; left out: {0}",
                                 entry.dump());
            continue;
        }
        declared.emplace_back(entry["key"].get<std::string>(), entry["value"].get<std::string>());
    }
    return declared;
}

}  // namespace SDK::Analytics::RemoteConfig
