#pragma once
// Settings for analytics tests: no latency, short start-up waits and two declared remote values.
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace testsupport {

// `analytics` and `service` are merged over these; `remoteConfig` is the whole section.
inline nlohmann::json AnalyticsSettings(nlohmann::json analytics = nlohmann::json::object(),
                                        nlohmann::json remoteConfig = nlohmann::json::object(),
                                        nlohmann::json service = nlohmann::json::object()) {
    nlohmann::json settings = {
        {"analyticsService", {{"latencySeconds", 0}}},
        {"analytics",
         {{"startupTimeoutSeconds", 0.5},
          {"remoteConfigDefaults", {{{"key", "a"}, {"value", "true"}}, {{"key", "b"}, {"value", "3"}}}}}}};
    // An empty brace is a null document, which would replace a section rather than add to it.
    if (analytics.is_object()) engine::MergeSettings(settings["analytics"], analytics);
    if (remoteConfig.is_object()) settings["remoteConfig"] = remoteConfig;
    if (service.is_object()) engine::MergeSettings(settings["analyticsService"], service);
    return settings;
}

}  // namespace testsupport
