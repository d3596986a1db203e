#pragma once
// The client library of the analytics, remote-configuration, push-messaging and crash-reporting
// services. Asynchronous operations finish on a worker thread of the client, never inside the call
// that started them, and only while their owner lives; messaging notifications arrive on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/MainThreadQueue.h"

namespace engine {

// One parameter of an analytics event as the service takes it: a name with a number or a text.
struct AnalyticsParameter {
    std::string name;
    std::variant<double, std::string> value;
};

// A default registered with the remote-configuration service.
using RemoteConfigDefault = std::variant<std::string, bool, int64_t, double>;
using RemoteConfigDefaults = std::vector<std::pair<std::string, RemoteConfigDefault>>;

// The service's value of one key, kept as text and read in the form asked for, as the service converts it.
class RemoteConfigEntry {
public:
    enum class Source { Static, Default, Remote };  // Static: the key is unknown to the service

    RemoteConfigEntry() = default;
    RemoteConfigEntry(std::string text, Source source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // 0 when the text is no whole number in the 64-bit range.
    int64_t LongValue() const;
    // 0 when the text is no number.
    double DoubleValue() const;
    // "1", "true", "t", "yes", "y", "on" (any case) are true; everything else is false.
    bool BooleanValue() const;
    Source source() const { return source_; }

private:
    std::string text_;
    Source source_ = Source::Static;
};

// How a fetch-and-activate ended: a fault (nothing fetched), or fetched and maybe activated.
struct RemoteConfigFetchResult {
    bool faulted = false;
    bool activated = false;  // the fetched values differ from the active ones and are active now
    std::string error;       // why it faulted
};

struct MessagingMessage {
    std::string from;
    std::string body;
};

class AnalyticsClient {
public:
    static constexpr int kDependenciesAvailable = 0;

    virtual ~AnalyticsClient() = default;

    // Checks (and where it can, fixes) what the library needs on the device; `done` gets the status,
    // kDependenciesAvailable or a failure code.
    virtual void CheckAndFixDependencies(OwnerToken owner, std::function<void(int status)> done) = 0;
    // The name of the default application object the services belong to.
    virtual std::string DefaultApp() = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // Every messaging token the device is given and every message it receives, for as long as the owner lives.
    virtual void SubscribeMessaging(OwnerToken owner, std::function<void(const std::string& token)> tokenReceived,
                                    std::function<void(const MessagingMessage& message)> messageReceived) = 0;
    // The current messaging token (empty when the device has none).
    virtual void GetToken(OwnerToken owner, std::function<void(std::string token)> done) = 0;

    virtual void SetDefaults(const RemoteConfigDefaults& defaults, OwnerToken owner, std::function<void()> done) = 0;
    virtual void FetchAndActivate(OwnerToken owner, std::function<void(RemoteConfigFetchResult result)> done) = 0;
    virtual void Activate(OwnerToken owner, std::function<void()> done) = 0;
    // The activated remote value of the key, else its registered default, else an empty static value.
    virtual RemoteConfigEntry GetValue(const std::string& key) const = 0;

    // A custom key attached to later crash reports.
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
};

}  // namespace engine
