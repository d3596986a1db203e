#include "sdk/analytics/gameanalytics/GAController.h"

namespace SDK::Analytics::Controllers {

void GAController::Initialize(bool /*enableCustomFeatures*/) { initialized_ = true; }
bool GAController::IsInitialized() const { return initialized_; }
void GAController::ReportDesignEvent(const std::string&, float, const EventParameters&) {}
void GAController::ReportResourceEvent(ResourceFlowType, const std::string&, float, const std::string&, const std::string&,
                                       const EventParameters&) {}
void GAController::ReportProgressionEvent(ProgressionStatus, const std::string&) {}
void GAController::ReportProgressionEvent(ProgressionStatus, const std::string&, int) {}
void GAController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&) {}
void GAController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&, int) {}
void GAController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&, const std::string&) {}
void GAController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&, const std::string&,
                                          int) {}

}  // namespace SDK::Analytics::Controllers
