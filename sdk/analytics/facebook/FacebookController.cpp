#include "sdk/analytics/facebook/FacebookController.h"

namespace SDK::Analytics::Controllers {

void FacebookController::Initialize() { initialized_ = true; }
bool FacebookController::IsInitialized() const { return initialized_; }
void FacebookController::ReportEvent(const std::string&, const EventParameters&) {}

}  // namespace SDK::Analytics::Controllers
