#pragma once
// System services the game reaches: opening an address (browser, store page, mail program), the
// product name and the running platform.
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

const char* RuntimePlatformName(RuntimePlatform platform);
// The platform of that name; Android (with a warning) for an unknown one.
RuntimePlatform RuntimePlatformFromName(const std::string& name);

class SystemServices {
public:
    virtual ~SystemServices() = default;
    virtual void OpenURL(const std::string& url) = 0;
    virtual std::string ProductName() const = 0;
    virtual RuntimePlatform Platform() const = 0;
};

// The product name and platform as configured; backends add how an address is opened.
class ConfiguredSystemServices : public SystemServices {
public:
    ConfiguredSystemServices(std::string productName, RuntimePlatform platform)
        : productName_(std::move(productName)), platform_(platform) {}
    std::string ProductName() const override { return productName_; }
    RuntimePlatform Platform() const override { return platform_; }

private:
    std::string productName_;
    RuntimePlatform platform_;
};

// Records opened addresses instead of opening them, for the headless backend and tests.
class HeadlessSystemServices : public ConfiguredSystemServices {
public:
    using ConfiguredSystemServices::ConfiguredSystemServices;
    void OpenURL(const std::string& url) override;
    const std::vector<std::string>& OpenedUrls() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
