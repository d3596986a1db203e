#include "sdk/analytics/AnalyticsController.h"

#include "platform/engine/Log.h"

namespace SDK::Analytics {
namespace {
AnalyticsController* g_instance = nullptr;
}

AnalyticsController* AnalyticsController::Instance() { return g_instance; }

void AnalyticsController::Initialize() {
    g_instance = this;
    if (isInitialized_) return;
    isInitialized_ = true;
    OnInitialize.Invoke();
}

void AnalyticsController::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void AnalyticsController::ReportEvent(const std::string& key, EventParameters parameters) {
    ReportEvent(false, key, std::move(parameters));
}

void AnalyticsController::ReportAutoEvent(const std::string& key, EventParameters parameters) {
    ReportEvent(true, key, std::move(parameters));
}

void AnalyticsController::ReportEvent(bool /*autoEvent*/, const std::string& key, EventParameters /*parameters*/) {
    engine::Log::Info("Report event: {0}", key);
}

void AnalyticsController::ReportDesignEvent(const std::string& key, EventParameters parameters) {
    ReportDesignEvent(key, 0.0f, std::move(parameters));
}

void AnalyticsController::ReportDesignEvent(const std::string& /*key*/, float /*value*/, EventParameters /*parameters*/) {}

void AnalyticsController::SetCustomKey(const std::string& /*key*/, const std::string& /*value*/, bool /*log*/) {}

}  // namespace SDK::Analytics
