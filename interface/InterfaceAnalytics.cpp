#include "interface/InterfaceAnalytics.h"

#include "platform/services/CustomKeys.h"
#include "platform/services/EventLog.h"
#include "platform/engine/ServiceRegistry.h"

namespace {

nlohmann::json ParametersOrNone(const nlohmann::json& parameters) {
    return parameters.is_object() ? parameters : nlohmann::json::object();
}

}  // namespace

// Recorded where the platform keeps delivered analytics until the analytics router carries them: the
// current value for reports, and the delivery in the event log. Design and progression events belong
// to the gameplay-analytics service.
void InterfaceAnalytics::SetCustomKey(const std::string& key, const std::string& value) {
    engine::Service<engine::CustomKeys>().Set(key, value);
    engine::Service<engine::EventLog>().Append({"analytics", "custom_key", key, {{"value", value}}});
}

void InterfaceAnalytics::ReportEvent(const std::string& name) { ReportEvent(name, nullptr); }

void InterfaceAnalytics::ReportEvent(const std::string& name, const nlohmann::json& parameters) {
    engine::Service<engine::EventLog>().Append({"analytics", "event", name, ParametersOrNone(parameters)});
}

void InterfaceAnalytics::ReportDesignEvent(const std::string& name, const nlohmann::json& parameters) {
    engine::Service<engine::EventLog>().Append({"gameplay-analytics", "design", name, ParametersOrNone(parameters)});
}

void InterfaceAnalytics::ReportProgressionEvent(const std::string& status, const std::string& progression1,
                                                const std::string& progression2, const std::string& progression3) {
    engine::Service<engine::EventLog>().Append({"gameplay-analytics", "progression", status,
                                        {{"progression1", progression1},
                                         {"progression2", progression2},
                                         {"progression3", progression3}}});
}
