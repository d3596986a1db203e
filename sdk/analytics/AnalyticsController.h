#pragma once
// The one entry point for analytics in the SDK layer: it starts the analytics back-ends, queues what is
// reported before they are up, guards the automatic keys and routes every report to its back-ends.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"
#include "sdk/SDKController.h"
#include "sdk/analytics/EventParameters.h"

namespace SDK::Analytics {

class AnalyticsController : public SDKController {
public:
    // The single instance, set by Initialize; null before and once it is destroyed.
    static AnalyticsController* Instance();

    void Initialize();
    bool IsInitialized() const { return isInitialized_; }
    engine::OwnedEvent<AnalyticsController> OnInitialize;

    void ReportEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportAutoEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportEvent(bool autoEvent, const std::string& key, EventParameters parameters);
    void ReportDesignEvent(const std::string& key, EventParameters parameters = std::nullopt);
    void ReportDesignEvent(const std::string& key, float value, EventParameters parameters = std::nullopt);
    void SetCustomKey(const std::string& key, const std::string& value, bool log = false);

    // Authoring: sets the analytics switches from the "analytics" settings section.
    static void ApplySDK(const nlohmann::json& analyticsSettings);

protected:
    void OnDestroy() override;

private:
    bool isInitialized_ = false;
};

}  // namespace SDK::Analytics
