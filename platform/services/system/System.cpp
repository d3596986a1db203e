#include "platform/services/system/System.h"

#include "platform/engine/Log.h"
#include "platform/services/system/OpenedAddressNotice.h"

namespace engine {

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    }
    return "Android";
}

RuntimePlatform RuntimePlatformFromName(const std::string& name) {
    for (RuntimePlatform p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer,
                              RuntimePlatform::WindowsPlayer, RuntimePlatform::OSXPlayer}) {
        if (name == RuntimePlatformName(p)) return p;
    }
    Log::Warning("Unknown platform \"{0}\"; running as Android", name);
    return RuntimePlatform::Android;
}

void HeadlessSystemServices::OpenURL(const std::string& url) {
    Log::Info("Open URL: {0}", url);
    opened_.push_back(url);
    OpenedAddressNotice::Show(url);
}

}  // namespace engine
