#include "sdk/analytics/remoteconfig/RemoteConfigValue.h"

namespace SDK::Analytics::RemoteConfig {

// Without analytics no remote value is ever read; a declared default stays the text it was written as.
TypedValue RemoteConfigValue::GetValue() const { return value; }

}  // namespace SDK::Analytics::RemoteConfig
