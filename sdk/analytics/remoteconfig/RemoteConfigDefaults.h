#pragma once
// The declared defaults as the remote-configuration service registers them: key → typed default, in
// declaration order, and the two texts that show them (the router's log line, the "remote_config" key).
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/analytics/remoteconfig/RemoteConfigValue.h"

namespace SDK::Analytics::RemoteConfig {

using Defaults = std::vector<std::pair<std::string, TypedValue>>;

// A default that cannot be parsed, or a key declared again, gets an error line and is left out, so one
// bad declaration does not keep the others from the service.
Defaults BuildDefaults(const std::vector<RemoteConfigValue>& declared);

// The "remoteConfigDefaults" list of an "analytics" settings section: `fallback` when absent, none
// (with a warning) when it is not a list, and an entry without texts "key" and "value" left out with one.
std::vector<RemoteConfigValue> DeclaredDefaults(const nlohmann::json& section, std::vector<RemoteConfigValue> fallback);

// "Analytics Remote config defaults:\n" and a "\n {value} {key}:{value}" piece per entry.
std::string DefaultsLogLine(const Defaults& defaults);
// "{key}: {value}" pieces joined by commas: "a: True,b: 3".
std::string DefaultsSummary(const Defaults& defaults);

}  // namespace SDK::Analytics::RemoteConfig
