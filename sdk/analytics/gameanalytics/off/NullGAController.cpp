/*
 * Stands in for the gameplay-analytics back-end with bodies that send nothing: reports drop their
 * arguments and queries answer fixed values. Awake is the one method that changes state.
 * Initialize ignores its flag, so customFeaturesEnabled_ stays false, and it does not raise
 * OnInitialize; code that waits for readiness has to ask IsInitialized instead.
 */
#include "sdk/analytics/gameanalytics/GAController.h"

namespace SDK::Analytics::Controllers {

// Gives nullopt even for well-formed JSON, so callers take the path they have for an unreadable
// receipt.
std::optional<GAController::Receipt> GAController::Receipt::FromJson(const std::string&) { return std::nullopt; }
std::optional<GAController::PayloadAndroid> GAController::PayloadAndroid::FromJson(const std::string&) {
    return std::nullopt;
}

void GAController::Awake() { addGAObject_ = true; }
void GAController::Initialize(bool /*enableCustomFeatures*/) {}
// Without the service there is nothing to wait for.
bool GAController::IsInitialized() const { return true; }
// The co_return makes this a coroutine, which is how it yields a Routine without building one; it
// ends without waiting.
engine::Routine GAController::InitializationSequence() { co_return; }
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
void GAController::ReportAdEvent(AdAction, AdType, const std::string&, const std::string&) {}
void GAController::ReportErrorEvent(const std::string&, ErrorSeverity) {}
void GAController::ReportIAPRevenue(const Decimal&, const std::string&, const std::string&, const std::string&,
                                    const std::string&, const std::string&) {}
// Every price gives 0 here: 4.99 is 0, not 498.
int32_t GAController::CentsOf(const Decimal&) { return 0; }
GAController::AdType GAController::ServiceAdType(Monetization::Ads::AdType) { return AdType::Undefined; }
// Makes no connection, so adConnections_ and the current rewarded placement stay empty.
void GAController::ListenTo(Monetization::Ads::AdsController&) {}
void GAController::OnApplicationPause(bool) {}

}  // namespace SDK::Analytics::Controllers
