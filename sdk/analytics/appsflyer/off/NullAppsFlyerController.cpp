/*
 * Gives the controller's methods empty bodies, so callers can start it and hand over conversion
 * and attribution results without a check of their own, while nothing is sent or stored.
 */
#include "sdk/analytics/appsflyer/AppsFlyerController.h"

namespace SDK::Analytics::Controllers {

void AppsFlyerController::Initialize(const std::string&, const std::string&, const std::string&, const std::string&, bool,
                                     bool) {}
void AppsFlyerController::onConversionDataSuccess(const std::string&) {}
void AppsFlyerController::onConversionDataFail(const std::string&) {}
void AppsFlyerController::onAppOpenAttribution(const std::string&) {}
void AppsFlyerController::onAppOpenAttributionFailure(const std::string&) {}

}  // namespace SDK::Analytics::Controllers
