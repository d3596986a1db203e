#pragma once
// System services in a window: addresses open in the system's browser, mail program or store.
#include "platform/services/system/System.h"

namespace engine {

class SdlSystemServices : public ConfiguredSystemServices {
public:
    using ConfiguredSystemServices::ConfiguredSystemServices;
    void OpenURL(const std::string& url) override;
};

}  // namespace engine
