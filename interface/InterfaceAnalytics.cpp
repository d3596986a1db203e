#include "interface/InterfaceAnalytics.h"

#include "platform/services/CustomKeys.h"
#include "platform/services/EventLog.h"

// Recorded where the platform keeps delivered analytics until the analytics router carries them: the
// current value for reports, and the delivery in the event log.
void InterfaceAnalytics::SetCustomKey(const std::string& key, const std::string& value) {
    engine::CustomKeys::Set(key, value);
    engine::EventLog::Current().Append({"analytics", "custom_key", key, {{"value", value}}});
}

void InterfaceAnalytics::ReportEvent(const std::string& name) {
    engine::EventLog::Current().Append({"analytics", "event", name, nlohmann::json::object()});
}
