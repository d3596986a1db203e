#pragma once
// The social back-end: app events, login, share and invite.
#include <string>

#include "platform/engine/Component.h"
#include "sdk/analytics/EventParameters.h"

namespace SDK::Analytics::Controllers {

class FacebookController : public engine::Component {
public:
    void Initialize();
    bool IsInitialized() const;
    void ReportEvent(const std::string& key, const EventParameters& parameters);

private:
    bool initialized_ = false;
};

}  // namespace SDK::Analytics::Controllers
