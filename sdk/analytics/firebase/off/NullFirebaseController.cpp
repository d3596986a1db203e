/*
 * Reports itself initialised as soon as Initialize is called, so code waiting for that flag moves
 * on, and drops events, keys and token requests. The defaults are discarded and both remote-config
 * flags stay false.
 */
#include "sdk/analytics/firebase/FirebaseController.h"

namespace SDK::Analytics::Controllers {

void FirebaseController::Initialize(RemoteConfig::Defaults) {
    isInitializing_ = true;
    isInitialized_ = true;
}
void FirebaseController::ReportEvent(const std::string&, const EventParameters&) {}
void FirebaseController::SetCustomKey(const std::string&, const std::string&, bool) {}
// These getters return fixed neutral values, not the caller's defaults, so HasRegisteredDefaults()
// should be checked before relying on them.
bool FirebaseController::GetRemoteConfigBoolean(const std::string&) const { return false; }
int32_t FirebaseController::GetRemoteConfigInteger(const std::string&) const { return 0; }
double FirebaseController::GetRemoteConfigDouble(const std::string&) const { return 0.0; }
std::string FirebaseController::GetRemoteConfigString(const std::string&) const { return {}; }
void FirebaseController::GetTokenAsync() {}
void FirebaseController::AuthorizationTrackingReceived(int) {}

}  // namespace SDK::Analytics::Controllers
