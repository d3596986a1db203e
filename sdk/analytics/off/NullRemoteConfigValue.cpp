#include "sdk/analytics/remoteconfig/RemoteConfigValue.h"

namespace SDK::Analytics::RemoteConfig {

// Without analytics no remote value is declared: a value reads as the empty text.
TypedValue RemoteConfigValue::GetValue() const { return std::string(); }

}  // namespace SDK::Analytics::RemoteConfig
