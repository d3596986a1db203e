#include "sdk/analytics/appsflyer/AppsFlyerController.h"

namespace SDK::Analytics::Controllers {

void AppsFlyerController::Initialize(const std::string&, const std::string&, const std::string&, const std::string&, bool,
                                     bool) {}

}  // namespace SDK::Analytics::Controllers
