/*
 * Turns each asynchronous request into a step that is posted to the main thread again and again
 * until its latency has passed, then runs it if its owner still lives. The step does its work on
 * the main thread, and most steps then hand their completion to a short-lived worker thread that
 * is joined before the frame goes on. Remote-config requests are passed to remoteConfig_, and what
 * the game sends is written to the event log at once.
 */
#include "platform/services/analytics/LocalAnalyticsClient.h"

#include <optional>
#include <system_error>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/analytics/CustomKeys.h"
#include "platform/services/eventlog/EventLog.h"

namespace engine {
namespace {

// A completion runs on a thread of its own, as the device's library runs it, while the frame waits for
// it: so it always lands at the same point of the same frame. Where no thread can be had (a browser
// page has only its own) it runs on this one, at that same point.
void OnWorkerThread(const std::function<void()>& completion) {
    // The catch has to sit inside the function the thread runs, because an exception leaving a
    // std::thread ends the whole program.
    const auto guarded = [&completion] {
        try {
            completion();
        } catch (const std::exception& e) {
            Log::Error("An analytics client completion failed: {0}", e.what());
        }
    };
    std::optional<std::thread> worker;
    try {
        worker.emplace(guarded);
    } catch (const std::system_error&) {
        guarded();
        return;
    }
    // Callers pass lambdas that capture their locals by reference; joining here keeps those locals
    // alive until the completion is done.
    worker->join();
}

// A step waiting for its latency, re-posted once a frame until it is due.
struct PendingStep {
    OwnerToken owner;
    // Steps capture the client's this pointer, so each post is made under the client's own token,
    // apart from the token of whoever asked.
    OwnerToken client;
    double due;  // real time
    std::function<void()> step;
};

// With a latency of 0.1 asked for at 10.0, due is 10.1: a tick at 10.05 posts itself again, and
// the first tick at or after 10.1 runs the step.
void Tick(PendingStep pending) {
    if (Time::RealtimeSinceStartupAsDouble() < pending.due) {
        Engine::Get().mainThread().Post(pending.client, [pending] { Tick(pending); });
        return;
    }
    // The owner is looked at only now, so a step whose owner has gone still waits out its latency
    // and is then dropped.
    if (const auto alive = pending.owner.lock()) pending.step();
}

std::vector<MessagingMessage> MessagesSetting() {
    std::vector<MessagingMessage> messages;
    const auto list = Setting<nlohmann::json>("/analyticsService/messages", nlohmann::json::array());
    for (const auto& entry : list.is_array() ? list : nlohmann::json::array()) {
        // The object test must come first, since value() throws on anything else. A missing key
        // reads as null, which fails the text test like a wrong type does.
        if (!entry.is_object() || !entry.value("from", nlohmann::json()).is_string() ||
            !entry.value("body", nlohmann::json()).is_string()) {
            Log::Warning("Setting /analyticsService/messages holds an entry without texts \"from\" and \"body\"; left out");
            continue;
        }
        messages.push_back({entry["from"].get<std::string>(), entry["body"].get<std::string>()});
    }
    return messages;
}

}  // namespace

LocalAnalyticsClient::Behaviour LocalAnalyticsClient::Behaviour::FromSettings() {
    Behaviour behaviour;
    behaviour.dependencyStatus = Setting<int>("/analyticsService/dependencyStatus", behaviour.dependencyStatus);
    behaviour.latencySeconds = Setting<float>("/analyticsService/latencySeconds", behaviour.latencySeconds);
    if (behaviour.latencySeconds < 0.0f) {
        Log::Warning("Setting /analyticsService/latencySeconds must not be negative; using {0}", Behaviour{}.latencySeconds);
        // A fresh Behaviour supplies the built-in default, as this one already holds the rejected
        // setting.
        behaviour.latencySeconds = Behaviour{}.latencySeconds;
    }
    behaviour.messagingToken = Setting<std::string>("/analyticsService/messagingToken", behaviour.messagingToken);
    behaviour.messages = MessagesSetting();
    return behaviour;
}

void LocalAnalyticsClient::AfterLatency(OwnerToken owner, std::function<void()> step) {
    PendingStep pending{std::move(owner), lifetime_.Token(), Time::RealtimeSinceStartupAsDouble() + behaviour.latencySeconds,
                        std::move(step)};
    if (!Engine::Running()) {
        Log::Warning("Analytics client: no frame loop is running; the step never finishes");
        return;
    }
    // Even with a latency of 0 the first check goes through the queue, so a step does not run
    // inside the call that asked for it.
    Engine::Get().mainThread().Post(pending.client, [pending] { Tick(pending); });
}

void LocalAnalyticsClient::CheckAndFixDependencies(OwnerToken owner, std::function<void(int status)> done) {
    AfterLatency(std::move(owner), [this, done] {
        // Read when the step is due, so a change to behaviour during the latency is still
        // reported.
        const int status = behaviour.dependencyStatus;
        OnWorkerThread([&] { done(status); });
    });
}

void LocalAnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    Service<EventLog>().Append({"analytics", "collection", enabled ? "enabled" : "disabled"});
}

void LocalAnalyticsClient::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalyticsClient::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // The switch silences events only; custom keys and the switch itself are logged regardless.
    if (!collectionEnabled_) return;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : parameters) {
        // The visit keeps a number a number and a text a text in the log. If a name occurs twice,
        // the later value replaces the earlier one.
        params[key] = std::visit([](const auto& v) { return nlohmann::json(v); }, value);
    }
    Service<EventLog>().Append({"analytics", "event", name, std::move(params)});
}

void LocalAnalyticsClient::SubscribeMessaging(OwnerToken owner, std::function<void(const std::string& token)> tokenReceived,
                                              std::function<void(const MessagingMessage& message)> messageReceived) {
    AfterLatency(std::move(owner), [this, tokenReceived, messageReceived] {
        // These callbacks are called directly, without OnWorkerThread, because messaging
        // notifications belong on the main thread. The token comes before the messages.
        if (!behaviour.messagingToken.empty()) tokenReceived(behaviour.messagingToken);
        for (const MessagingMessage& message : behaviour.messages) messageReceived(message);
    });
}

void LocalAnalyticsClient::GetToken(OwnerToken owner, std::function<void(std::string token)> done) {
    AfterLatency(std::move(owner), [this, done] {
        const std::string token = behaviour.messagingToken;
        OnWorkerThread([&] { done(token); });
    });
}

void LocalAnalyticsClient::SetDefaults(const RemoteConfigDefaults& defaults, OwnerToken owner, std::function<void()> done) {
    AfterLatency(std::move(owner), [this, defaults, done] {
        // The defaults are in place before done is called, so its code can already read them.
        remoteConfig_.SetDefaults(defaults);
        OnWorkerThread(done);
    });
}

void LocalAnalyticsClient::FetchAndActivate(OwnerToken owner, std::function<void(RemoteConfigFetchResult result)> done) {
    // The owner is copied, not moved, because it is needed again inside the step.
    AfterLatency(owner, [this, owner, done] {
        remoteConfig_.Fetch([owner, done](RemoteConfigFetchResult result) {
            // The fetch may take further frames after the latency, so the owner is checked a
            // second time before its completion runs.
            if (const auto alive = owner.lock()) OnWorkerThread([&] { done(result); });
        });
    });
}

void LocalAnalyticsClient::Activate(OwnerToken owner, std::function<void()> done) {
    AfterLatency(std::move(owner), [this, done] {
        // Having nothing new to activate is no failure: it is logged as unchanged and done is
        // still called.
        const bool changed = remoteConfig_.Activate();
        Service<EventLog>().Append({"remote-config", "activate", changed ? "activated" : "unchanged"});
        OnWorkerThread(done);
    });
}

void LocalAnalyticsClient::SetCustomKey(const std::string& key, const std::string& value) {
    Service<CustomKeys>().Set(key, value);
    Service<EventLog>().Append({"analytics", "custom_key", key, {{"value", value}}});
}

}  // namespace engine
