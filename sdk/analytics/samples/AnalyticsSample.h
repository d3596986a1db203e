#pragma once
// The SDK package's demonstration component: one operation per feature of the analytics router, for the
// buttons of a demonstration scene. Nothing in the game uses it.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace SDK::Analytics {
class AnalyticsController;
}

namespace SDK::Analytics::Samples {

class AnalyticsSample : public engine::Component {
public:
    // The router, set by authoring. Without one each operation writes an error line and does nothing.
    AnalyticsController* analytics = nullptr;

    // Announces the router's start-up and its fetched remote values on the console, then starts it.
    void Initialize();
    void ReportEvent();
    void ReportPesource();
    void ReportProgression();
    void SetCustomKey();
    // The router's integer value of the key; its errors pass to the caller (0 without a router).
    int GetRemoteConfigInt(const std::string& key);

private:
    bool HasRouter() const;

    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Analytics::Samples
