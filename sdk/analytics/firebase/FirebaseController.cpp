/*
 * Drives the analytics client through a chain of asynchronous steps, each started by the
 * completion of the one before: dependency check, set-up, defaults, fetch, activation. A step that
 * fails ends the chain with a warning, and the flags show how far it came. Event and custom key
 * calls are dropped until the set-up is done. Tokens, whether pushed by the messaging service or
 * asked for, end in StoreToken.
 */
#include "sdk/analytics/firebase/FirebaseController.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/analytics/AnalyticsClient.h"

namespace SDK::Analytics::Controllers {
namespace {

engine::AnalyticsClient& Client() { return engine::Service<engine::AnalyticsClient>(); }

// From a completion on the client's worker thread to the main thread, while the owner lives.
void PostHome(const engine::OwnerToken& owner, std::function<void()> step) {
    // The token ties the step to the controller's lifetime. The steps capture a bare `this`, so
    // posting them without it could run them on a destroyed controller.
    engine::Engine::Get().mainThread().Post(owner, std::move(step));
}

// 64-bit floats go as numbers, everything else as its text.
std::vector<engine::AnalyticsParameter> WireParameters(const ParameterList& parameters) {
    std::vector<engine::AnalyticsParameter> wire;
    wire.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        if (const double* number = std::get_if<double>(&value)) {
            wire.push_back({name, *number});
        } else {
            wire.push_back({name, ParameterText(value)});
        }
    }
    return wire;
}

engine::RemoteConfigDefaults WireDefaults(const RemoteConfig::Defaults& defaults) {
    engine::RemoteConfigDefaults wire;
    for (const auto& [key, value] : defaults) {
        // The lambda names its return type because its branches yield different types. A 32-bit
        // integer is widened to the 64-bit one used on the wire; other values pass unchanged.
        wire.emplace_back(key, std::visit([](const auto& v) -> engine::RemoteConfigDefault {
                              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int32_t>) {
                                  return int64_t{v};
                              } else {
                                  return v;
                              }
                          }, value));
    }
    return wire;
}

}  // namespace

void FirebaseController::Initialize(RemoteConfig::Defaults defaults) {
    // The flag goes up before the check starts, so a second call made meanwhile neither starts
    // another check nor replaces defaults_. A failed check leaves it set and is not repeated.
    if (isInitializing_ || isInitialized_) return;
    isInitializing_ = true;
    defaults_ = std::move(defaults);
    // The completion runs on the worker thread, so it touches no member; it only carries `this`
    // into the posted step.
    Client().CheckAndFixDependencies(LifetimeToken(), [owner = LifetimeToken(), this](int status) {
        PostHome(owner, [this, status] { OnDependencies(status); });
    });
}

void FirebaseController::OnDependencies(int status) {
    if (status != engine::AnalyticsClient::kDependenciesAvailable) {
        engine::Log::Warning("Dependency error: {0}", status);
        return;
    }
    engine::AnalyticsClient& client = Client();
    client.SetAnalyticsCollectionEnabled(true);
    client.SubscribeMessaging(
        LifetimeToken(),
        [this](const std::string& token) {
            engine::Log::Info("Received token " + token);
            StoreToken(token);
        },
        [this](const engine::MessagingMessage& message) { OnMessageReceived(message); });
    client.DefaultApp();
    // Opens ReportEvent and SetCustomKey, which return without effect before this point.
    isInitialized_ = true;
    // With no defaults the chain stops here: nothing is fetched, HasRegisteredDefaults and
    // IsFetchedRemoteConfig stay false and OnFetch is not raised.
    if (!defaults_.empty()) SetupRemoteConfig();
    engine::Log::Info("Firebase initialized");
}

void FirebaseController::SetupRemoteConfig() {
    Client().SetDefaults(WireDefaults(defaults_), LifetimeToken(), [owner = LifetimeToken(), this] {
        PostHome(owner, [this] { OnDefaultsRegistered(); });
    });
}

void FirebaseController::OnDefaultsRegistered() {
    // Set before the fetch, so the defaults can be read while it runs and also if it fails.
    hasRegisteredDefaults_ = true;
    Client().FetchAndActivate(LifetimeToken(), [owner = LifetimeToken(), this](engine::RemoteConfigFetchResult result) {
        PostHome(owner, [this, result] { OnFetched(result); });
    });
}

void FirebaseController::OnFetched(const engine::RemoteConfigFetchResult& result) {
    // After a failed fetch OnFetch is never raised by this chain, so code waiting for it needs its
    // own way out; the registered defaults stay readable.
    if (result.faulted) {
        engine::Log::Warning("Remote config fetch failed");
        return;
    }
    Client().Activate(LifetimeToken(), [owner = LifetimeToken(), this] { PostHome(owner, [this] { OnActivated(); }); });
}

void FirebaseController::OnActivated() {
    // Set before OnFetch is raised, so a listener that asks IsFetchedRemoteConfig gets true.
    isFetchedRemoteConfig_ = true;
    SetCustomKey("remote_config", RemoteConfig::DefaultsSummary(defaults_), true);
    OnFetch.Invoke();
}

void FirebaseController::ReportEvent(const std::string& key, const EventParameters& parameters) {
    if (!isInitialized_) return;
    // Absent parameters use the plain call; a list that is present but empty still goes through
    // WireParameters.
    if (!parameters) {
        Client().LogEvent(key);
        return;
    }
    Client().LogEvent(key, WireParameters(*parameters));
}

void FirebaseController::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    // Checked before logging, so a dropped key leaves no log line that says it was set.
    if (!isInitialized_) return;
    if (log) engine::Log::Info("Firebase set custom key (" + key + " = " + value + ")");
    Client().SetCustomKey(key, value);
}

bool FirebaseController::GetRemoteConfigBoolean(const std::string& key) const { return Client().GetValue(key).BooleanValue(); }

int32_t FirebaseController::GetRemoteConfigInteger(const std::string& key) const {
    // Goes through uint32_t so that the cut is plain modulo 2^32: 4294967297 gives 1, and
    // 2147483648 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(Client().GetValue(key).LongValue()));
}

double FirebaseController::GetRemoteConfigDouble(const std::string& key) const { return Client().GetValue(key).DoubleValue(); }

std::string FirebaseController::GetRemoteConfigString(const std::string& key) const {
    return Client().GetValue(key).StringValue();
}

void FirebaseController::GetTokenAsync() {
    Client().GetToken(LifetimeToken(), [owner = LifetimeToken(), this](std::string token) {
        // The token is copied into the posted step, which may run after the completion has
        // returned.
        PostHome(owner, [this, token] {
            engine::Log::Info("Firebase messaging token: " + token);
            StoreToken(token);
        });
    });
}

void FirebaseController::StoreToken(const std::string& token) {
    // Stored before the event is raised, so a listener that calls FcmToken gets the new token.
    fcmToken_ = token;
    OnReceiveToken.Invoke(token);
    // Straight to the crash reports: the token matters even before anything else is set up.
    Client().SetCustomKey("FCMToken", fcmToken_);
}

void FirebaseController::OnMessageReceived(const engine::MessagingMessage& message) {
    engine::Log::Info("Received message {0} from {1}", message.body, message.from);
}

void FirebaseController::AuthorizationTrackingReceived(int status) {
    engine::Log::Info("Tracking status received: {0}", status);
}

}  // namespace SDK::Analytics::Controllers
