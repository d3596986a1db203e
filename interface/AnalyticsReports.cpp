/*
 * Forwards game reports to the analytics controller, looking up its instance anew on every call,
 * so no pointer is held between reports. Event parameters arrive as ordered JSON and are first
 * converted into a typed list that keeps their order; progression reports and custom keys pass
 * through unchanged.
 */
#include "interface/AnalyticsReports.h"

#include <limits>

#include "sdk/analytics/AnalyticsController.h"

using SDK::Analytics::AnalyticsController;
using SDK::Analytics::EventParameters;
using SDK::Analytics::ParameterList;

namespace {

// In the object's order: texts, booleans and 32-bit integers keep their types, other numbers become
// 64-bit floats, anything else stays JSON. No map for anything but an object.
EventParameters ParametersFromJson(const nlohmann::ordered_json& object) {
    // An object without members still gives an empty list, which differs from the missing list
    // returned here.
    if (!object.is_object()) return std::nullopt;
    ParameterList parameters;
    for (const auto& [name, value] : object.items()) {
        if (value.is_string()) {
            parameters.emplace_back(name, value.get<std::string>());
        } else if (value.is_boolean()) {
            // Has to come before the general number test, which integers would pass too. 40 stays
            // an integer, while 3000000000 exceeds the 32-bit range and falls through to become a
            // float.
            parameters.emplace_back(name, value.get<bool>());
        } else if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
                   value <= std::numeric_limits<int32_t>::max()) {
            parameters.emplace_back(name, value.get<int32_t>());
        } else if (value.is_number()) {
            parameters.emplace_back(name, value.get<double>());
        } else {
            // Arrays, nested objects and null land here. Going through text converts ordered JSON
            // to the plain type, which sorts the keys of nested objects by name; only the outer
            // order survives.
            parameters.emplace_back(name, nlohmann::json::parse(value.dump()));
        }
    }
    return parameters;
}

}  // namespace

void AnalyticsReports::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) analytics->SetCustomKey(key, value, log);
}

void AnalyticsReports::ReportEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        // The conversion runs only when a controller exists to receive its result.
        analytics->ReportEvent(name, ParametersFromJson(parameters));
    }
}

void AnalyticsReports::ReportDesignEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->ReportDesignEvent(name, ParametersFromJson(parameters));
    }
}

void AnalyticsReports::ReportProgressionEvent(SDK::Analytics::ProgressionStatus status, const std::string& progression1,
                                              const std::string& progression2, const std::string& progression3) {
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->ReportProgressionEvent(status, progression1, progression2, progression3);
    }
}
