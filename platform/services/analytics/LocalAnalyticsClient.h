#pragma once
// The local stand-in of the analytics, remote-configuration, messaging and crash-reporting client.
// Everything the game sends is appended to the event log: events (service "analytics", kind "event",
// numbers as numbers and texts as texts), custom keys ("analytics", "custom_key", also kept in
// CustomKeys), the collection switch, and the remote-config defaults, fetches and activations
// (service "remote-config"). Each asynchronous step ends once `latencySeconds` of real time have passed
// (one frame at least); its completion then runs on a worker thread while the frame waits for it, so a
// run with the same input replays frame by frame.
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/services/analytics/AnalyticsClient.h"
#include "platform/services/analytics/LocalRemoteConfig.h"

namespace engine {

class LocalAnalyticsClient : public AnalyticsClient {
public:
    struct Behaviour {
        int dependencyStatus = kDependenciesAvailable;  // what the dependency check reports
        float latencySeconds = 0.1f;                    // of every asynchronous step
        std::string messagingToken = "local-messaging-token";  // empty: the device gets none
        std::vector<MessagingMessage> messages;               // delivered to each messaging subscriber

        // From "/analyticsService/dependencyStatus", "/analyticsService/latencySeconds",
        // "/analyticsService/messagingToken" and "/analyticsService/messages" ([{"from", "body"}]).
        static Behaviour FromSettings();
    };

    LocalAnalyticsClient() = default;
    LocalAnalyticsClient(Behaviour behaviour, LocalRemoteConfig::Behaviour remoteConfig)
        : behaviour(std::move(behaviour)), remoteConfig_(std::move(remoteConfig)) {}

    void CheckAndFixDependencies(OwnerToken owner, std::function<void(int status)> done) override;
    std::string DefaultApp() override { return "[DEFAULT]"; }
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SubscribeMessaging(OwnerToken owner, std::function<void(const std::string& token)> tokenReceived,
                            std::function<void(const MessagingMessage& message)> messageReceived) override;
    void GetToken(OwnerToken owner, std::function<void(std::string token)> done) override;
    void SetDefaults(const RemoteConfigDefaults& defaults, OwnerToken owner, std::function<void()> done) override;
    void FetchAndActivate(OwnerToken owner, std::function<void(RemoteConfigFetchResult result)> done) override;
    void Activate(OwnerToken owner, std::function<void()> done) override;
    RemoteConfigEntry GetValue(const std::string& key) const override { return remoteConfig_.GetValue(key); }
    void SetCustomKey(const std::string& key, const std::string& value) override;

    Behaviour behaviour;
    LocalRemoteConfig& remoteConfig() { return remoteConfig_; }
    bool CollectionEnabled() const { return collectionEnabled_; }

private:
    // Runs `step` on the main thread once the latency has passed, unless the owner is gone by then.
    void AfterLatency(OwnerToken owner, std::function<void()> step);

    LocalRemoteConfig remoteConfig_;
    bool collectionEnabled_ = true;
    Lifetime lifetime_;
};

}  // namespace engine
