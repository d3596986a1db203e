/*
 * Exercises the analytics router with fixed sample data. Each operation first asks HasRouter,
 * which logs an error when the pointer is null, and then makes one kind of router call. Initialize
 * also keeps the connections of its two log handlers in the component.
 */
#include "sdk/analytics/samples/AnalyticsSample.h"

#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Analytics::Samples {

bool AnalyticsSample::HasRouter() const {
    if (!analytics) engine::Log::Error("AnalyticsSample: no analytics router is set");
    return analytics != nullptr;
}

void AnalyticsSample::Initialize() {
    if (!HasRouter()) return;
    // Drops the connections of an earlier call, so the list holds just the two made below.
    connections_.clear();
    connections_.push_back(analytics->OnInitialize.Connect([] { engine::Log::Info("OnInitialize Analytics"); }));
    connections_.push_back(
        analytics->OnFetchRemoteConfig.Connect([] { engine::Log::Info("OnFetchRemoteConfig Analytics"); }));
    // Must follow the connecting: the router can raise OnInitialize inside this call, and a
    // handler added afterwards would miss it.
    analytics->Initialize();
}

void AnalyticsSample::ReportEvent() {
    if (HasRouter()) analytics->ReportEvent("some_event", ParameterList{{"qwerty", std::string("lorem ipsum")}});
}

void AnalyticsSample::ReportPesource() {
    if (HasRouter()) analytics->ReportResourceEvent(ResourceFlowType::Source, "BeamBooster", 3.0f, "Gameplaye", "BeamBoosterPack");
}

void AnalyticsSample::ReportProgression() {
    // The trailing integer selects the overload with two names and a number.
    if (HasRouter()) analytics->ReportProgressionEvent(ProgressionStatus::Start, "Woorld1", "Level1", 15);
}

void AnalyticsSample::SetCustomKey() {
    if (HasRouter()) analytics->SetCustomKey("player_skin", "default", true);
}

int AnalyticsSample::GetRemoteConfigInt(const std::string& key) {
    // A result of 0 can mean a missing router as well as a value of 0; the error line tells them
    // apart.
    return HasRouter() ? analytics->GetRemoteConfigValue<int>(key) : 0;
}

}  // namespace SDK::Analytics::Samples
