#pragma once
// The back-end of the analytics, remote-configuration, messaging and crash-reporting services. It
// checks the client's dependencies, then enables analytics, listens for messaging tokens and messages,
// registers the remote-config defaults and fetches and activates the remote values. The client's
// completions arrive on a worker thread; they only post the next step to the main thread, so every
// flag, key and notification here changes on the main thread.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "sdk/analytics/EventParameters.h"
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"

namespace engine {
struct MessagingMessage;
struct RemoteConfigFetchResult;
}  // namespace engine

namespace SDK::Analytics::Controllers {

class FirebaseController : public engine::Component {
public:
    bool IsInitializing() const { return isInitializing_; }
    // The dependency check succeeded.
    bool IsInitialized() const { return isInitialized_; }
    // The fetched remote values are active.
    bool IsFetchedRemoteConfig() const { return isFetchedRemoteConfig_; }
    // The defaults are registered with the service, so its answers are worth reading.
    bool HasRegisteredDefaults() const { return hasRegisteredDefaults_; }
    // The last messaging token received.
    const std::string& FcmToken() const { return fcmToken_; }

    // Raised once the fetched values are active, on the main thread.
    engine::OwnedEvent<FirebaseController> OnFetch;
    engine::OwnedEvent<FirebaseController, std::string> OnReceiveToken;

    // Starts the dependency check; the defaults are registered and fetched once it succeeds (none: no
    // fetch). Later calls do nothing.
    void Initialize(RemoteConfig::Defaults defaults);
    void ReportEvent(const std::string& key, const EventParameters& parameters);
    void SetCustomKey(const std::string& key, const std::string& value, bool log);

    // The service's current value: the activated remote one, else the registered default.
    bool GetRemoteConfigBoolean(const std::string& key) const;
    // The service's 64-bit integer cut to its low 32 bits.
    int32_t GetRemoteConfigInteger(const std::string& key) const;
    double GetRemoteConfigDouble(const std::string& key) const;
    std::string GetRemoteConfigString(const std::string& key) const;

    void GetTokenAsync();
    void AuthorizationTrackingReceived(int status);

private:
    void OnDependencies(int status);
    void SetupRemoteConfig();
    void OnDefaultsRegistered();
    void OnFetched(const engine::RemoteConfigFetchResult& result);
    void OnActivated();
    void StoreToken(const std::string& token);
    void OnMessageReceived(const engine::MessagingMessage& message);

    bool isInitializing_ = false;
    bool isInitialized_ = false;
    bool isFetchedRemoteConfig_ = false;
    bool hasRegisteredDefaults_ = false;
    std::string fcmToken_;
    RemoteConfig::Defaults defaults_;
};

}  // namespace SDK::Analytics::Controllers
