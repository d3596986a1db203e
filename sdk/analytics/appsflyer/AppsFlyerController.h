#pragma once
// The install-attribution back-end.
#include <string>

#include "platform/engine/Component.h"

namespace SDK::Analytics::Controllers {

class AppsFlyerController : public engine::Component {
public:
    void Initialize(const std::string& devKey, const std::string& appID, const std::string& UWPAppID,
                    const std::string& macOSAppID, bool isDebug, bool getConversionData);
};

}  // namespace SDK::Analytics::Controllers
