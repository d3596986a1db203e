/*
 * Resolves remote-config reads against the declared defaults. A typed read from the controller's
 * templates arrives with an empty value of the wanted type; the key overload finds the
 * declaration, the value overload checks its type and then takes the answer from Firebase or from
 * the declaration itself.
 */
#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/firebase/FirebaseController.h"

namespace SDK::Analytics {

using RemoteConfig::RemoteConfigError;
using RemoteConfig::RemoteConfigValue;
using RemoteConfig::TypedValue;

const RemoteConfigValue* AnalyticsController::GetRemoteConfigValueByKey(const std::string& key) const {
    // The scan follows registration order, so when two entries share a key the first one wins.
    for (const RemoteConfigValue& value : remoteConfigDefaults) {
        if (value.Key() == key) return &value;
    }
    engine::Log::Warning("Analytics Remote config value " + key + " not exist!");
    return nullptr;
}

TypedValue AnalyticsController::ReadRemoteConfig(const std::string& key, const TypedValue& requested) const {
    const RemoteConfigValue* value = GetRemoteConfigValueByKey(key);
    if (!value) throw RemoteConfigError("Remote value with key: " + key + " not defined!");
    return ReadRemoteConfig(*value, requested);
}

TypedValue AnalyticsController::ReadRemoteConfig(const RemoteConfigValue& value, const TypedValue& requested) const {
    const TypedValue declared = value.Value();
    // The variant index stands for the type and nothing is converted: asking for a double where
    // the default is an int32_t throws. This check also keeps std::get in the calling template
    // from failing.
    if (declared.index() != requested.index()) {
        throw RemoteConfigError(
            fmt::format("Remote value with key: {0} has type {1}!", value.Key(), RemoteConfig::TypeName(declared)));
    }
    // Until the service holds the defaults it would answer zeros: the declared default is the answer.
    if (!FirebaseController() || !FirebaseController()->HasRegisteredDefaults()) return declared;
    const std::string& key = value.Key();
    if (std::holds_alternative<bool>(declared)) return FirebaseController()->GetRemoteConfigBoolean(key);
    if (std::holds_alternative<int32_t>(declared)) return FirebaseController()->GetRemoteConfigInteger(key);
    if (std::holds_alternative<double>(declared)) return FirebaseController()->GetRemoteConfigDouble(key);
    // Only text is left here, because the templates admit four types and the other three are
    // handled above.
    return FirebaseController()->GetRemoteConfigString(key);
}

}  // namespace SDK::Analytics
