#pragma once
// The analytics router's settings, from the "analytics" settings section as the router is made.
#include <nlohmann/json.hpp>

namespace SDK::Analytics {

class AnalyticsController;

// Reads the section into the router's setting fields; a value of the wrong type or out of range gets a
// warning and keeps the field's value. The revenue settings the router reads itself, as it is made.
void ReadRouterSettings(AnalyticsController& router, const nlohmann::json& analyticsSettings);

}  // namespace SDK::Analytics
