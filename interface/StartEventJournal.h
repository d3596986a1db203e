#pragma once
// The start-up events ("install_app", "terms_accepted", "start_app") survive a game killed before the
// analytics router is up: each report made while the router is still starting is also written to the
// settings store, cleared once the router has replayed its queue, and reported again at the next start.
// It lives on the router's object, so it outlasts the start-up scene.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace SDK::Analytics {
class AnalyticsController;
}

class StartEventJournal : public engine::Component {
public:
    // Reports what an earlier run left pending through `router`, and clears the record once it is up.
    void Open(SDK::Analytics::AnalyticsController& analytics);

    void ReportEvent(const std::string& key);
    void ReportDesignEvent(const std::string& key);

private:
    void Report(const std::string& kind, const std::string& key);
    void Keep(const std::string& kind, const std::string& key);

    SDK::Analytics::AnalyticsController* router_ = nullptr;
    engine::Connection started_;
};
