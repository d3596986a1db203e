#pragma once
// System services in a window: addresses open in the system's browser, mail program or store.
#include <string>

#include "platform/services/System.h"

namespace engine {

class SdlSystemServices : public SystemServices {
public:
    SdlSystemServices(std::string productName, RuntimePlatform platform)
        : productName_(std::move(productName)), platform_(platform) {}
    void OpenURL(const std::string& url) override;
    std::string ProductName() const override { return productName_; }
    RuntimePlatform Platform() const override { return platform_; }

private:
    std::string productName_;
    RuntimePlatform platform_;
};

}  // namespace engine
