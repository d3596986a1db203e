#pragma once
// The gameplay-analytics back-end: design, progression, resource, error, ad and business events.
#include <string>

#include "platform/engine/Component.h"
#include "sdk/analytics/AnalyticsTypes.h"
#include "sdk/analytics/EventParameters.h"

namespace SDK::Analytics::Controllers {

class GAController : public engine::Component {
public:
    void Initialize(bool enableCustomFeatures);
    // The service reports that its initialisation has been called.
    bool IsInitialized() const;

    void ReportDesignEvent(const std::string& key, float value, const EventParameters& parameters);
    void ReportResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                             const std::string& itemType, const std::string& itemId, const EventParameters& parameters);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression, int score);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2, int score);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2, const std::string& progression3);
    void ReportProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                const std::string& progression2, const std::string& progression3, int score);

private:
    bool initialized_ = false;
};

}  // namespace SDK::Analytics::Controllers
