/*
 * Keeps the analytics router's instance and start-up signal working while every report is dropped.
 * Initialize registers the object and, the first time, raises OnInitialize, so listeners have to
 * connect before that call. Remote-config reads do no lookup and hand the caller's own value back.
 */
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Analytics {
namespace {
// Not owned: Initialize sets it and OnDestroy clears it, so it is null before the first
// Initialize.
AnalyticsController* g_instance = nullptr;
}

AnalyticsController* AnalyticsController::Instance() { return g_instance; }

void AnalyticsController::Awake() {}

void AnalyticsController::OnDestroy() {
    // Only the registered object clears the pointer. If A and then B were initialised, destroying
    // A leaves B in place.
    if (g_instance == this) g_instance = nullptr;
}

void AnalyticsController::ReportOn(Monetization::Ads::AdsController*, Monetization::IAP::IAPController*) {}

void AnalyticsController::Initialize() {
    // Set ahead of the check and the event, so handlers of OnInitialize already find this object
    // through Instance.
    g_instance = this;
    if (isInitialized_) return;
    // Set before the event, so a handler that calls Initialize again returns at the check above
    // instead of raising it twice.
    isInitialized_ = true;
    OnInitialize.Invoke();
}

void AnalyticsController::ReportEvent(const std::string&, EventParameters) {}
void AnalyticsController::ReportAutoEvent(const std::string&, EventParameters) {}
void AnalyticsController::ReportEvent(bool, const std::string&, EventParameters) {}
void AnalyticsController::ReportDesignEvent(const std::string&, EventParameters) {}
void AnalyticsController::ReportDesignEvent(const std::string&, float, EventParameters) {}
void AnalyticsController::ReportResourceEvent(ResourceFlowType, const std::string&, float, const std::string&,
                                              const std::string&, EventParameters) {}
void AnalyticsController::ReportProgressionEvent(ProgressionStatus, const std::string&) {}
void AnalyticsController::ReportProgressionEvent(ProgressionStatus, const std::string&, int) {}
void AnalyticsController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&) {}
void AnalyticsController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&, int) {}
void AnalyticsController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&,
                                                 const std::string&) {}
void AnalyticsController::ReportProgressionEvent(ProgressionStatus, const std::string&, const std::string&,
                                                 const std::string&, int) {}
void AnalyticsController::SetCustomKey(const std::string&, const std::string&, bool) {}

// Null for every key, so callers must test the pointer before using it.
const RemoteConfig::RemoteConfigValue* AnalyticsController::GetRemoteConfigValueByKey(const std::string&) const {
    return nullptr;
}

// Without analytics every read answers the empty value of its type.
RemoteConfig::TypedValue AnalyticsController::ReadRemoteConfig(const std::string&,
                                                                const RemoteConfig::TypedValue& requested) const {
    // The result keeps the type held by the argument: an int32_t 0 comes back as an int32_t 0.
    return requested;
}

RemoteConfig::TypedValue AnalyticsController::ReadRemoteConfig(const RemoteConfig::RemoteConfigValue&,
                                                                const RemoteConfig::TypedValue& requested) const {
    return requested;
}

}  // namespace SDK::Analytics
