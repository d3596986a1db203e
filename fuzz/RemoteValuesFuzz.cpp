// A remote-configuration document as the service serves it: taken and activated by the local service,
// every value then read in each form the SDK asks for, and as a declared default.
#include "FuzzSupport.h"

#include "platform/engine/Resources.h"
#include "platform/services/analytics/LocalRemoteConfig.h"
#include "sdk/analytics/remoteconfig/RemoteConfigValue.h"

using SDK::Analytics::RemoteConfig::RemoteConfigError;
using SDK::Analytics::RemoteConfig::RemoteConfigValue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    static const auto engine = fuzzsupport::FreshEngine(fuzzsupport::ShippedSettings());
    const auto document = engine::ParseJson(fuzzsupport::Text(data, size), "remote config document");
    if (!document) return 0;
    engine::LocalRemoteConfig::Behaviour behaviour;
    behaviour.values = *document;
    engine::LocalRemoteConfig service(behaviour);
    bool fetched = false;
    service.Fetch([&](engine::RemoteConfigFetchResult) { fetched = true; });
    while (!fetched) engine->Frame(1.0f / 60.0f);
    if (!document->is_object()) return 0;
    for (const auto& [key, value] : document->items()) {
        const engine::RemoteConfigEntry entry = service.GetValue(key);
        (void)entry.LongValue();
        (void)entry.DoubleValue();
        (void)entry.BooleanValue();
        try {
            (void)SDK::Analytics::RemoteConfig::ToText(RemoteConfigValue(key, entry.StringValue()).GetValue());
        } catch (const RemoteConfigError&) {
            // a default beyond the 32-bit range is refused by design
        }
    }
    return 0;
}
