#pragma once
// The remote-configuration side of the local analytics stand-in: the registered defaults, the fetched
// document and the active values. The document is `{key: value}`, fetched over HTTP from the configured
// address, or taken from the configured values when no address is set. Main thread only.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadQueue.h"
#include "platform/services/analytics/AnalyticsClient.h"

namespace engine {

class LocalRemoteConfig {
public:
    struct Behaviour {
        std::string url;                                   // empty: serve `values`
        nlohmann::json values = nlohmann::json::object();  // the document when no address is set
        int timeoutSeconds = 30;                           // of one fetch over HTTP
        bool fetchFails = false;                           // a fetch from `values` faults

        // From "/remoteConfig/url", "/remoteConfig/values", "/remoteConfig/timeoutSeconds" and
        // "/remoteConfig/fetchFails" of the settings file.
        static Behaviour FromSettings();
    };

    LocalRemoteConfig() = default;
    explicit LocalRemoteConfig(Behaviour behaviour) : behaviour(std::move(behaviour)) {}

    void SetDefaults(const RemoteConfigDefaults& defaults);
    // Fetches the document; `done` runs on the main thread, never inside the call.
    void Fetch(std::function<void(RemoteConfigFetchResult)> done);
    // Makes the last fetched document the active values; true when that changed them.
    bool Activate();
    RemoteConfigEntry GetValue(const std::string& key) const;

    Behaviour behaviour;

private:
    // Takes a fetched document; false (with a reason) when it is no object of keys and values.
    bool TakeDocument(const std::string& text, const std::string& source, std::string& error);
    void Finish(const std::string& source, RemoteConfigFetchResult result, std::function<void(RemoteConfigFetchResult)> done);

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    Lifetime lifetime_;
};

}  // namespace engine
