/*
 * Turns gameplay reports into event log entries and keeps named timers. Initialize posts a delayed
 * step that opens the gate; until it has succeeded, Send drops events with a warning instead of
 * queueing them. The Add methods build a JSON parameter object and pass it through Send, mostly
 * with an enum's readable name or an item id as the event name. Timers and impression
 * subscriptions stay outside that gate and work before initialization.
 */
#include "platform/services/gameplayanalytics/GameplayAnalytics.h"

#include <array>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/Latency.h"

namespace engine {
namespace {

using Client = GameplayAnalyticsClient;

template <typename Enum, std::size_t N>
const char* NameIn(const std::array<const char*, N>& names, Enum value) {
    // The enum value is the index into the table, so 2 in the status table gives "Complete". A
    // value past the end, or a negative one, which wraps to a huge index, gives "Undefined".
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : "Undefined";
}

// The order in these tables must follow the enum values; a value added to an enum without a name
// here reads as "Undefined".
constexpr std::array<const char*, 4> kStatusNames = {"Undefined", "Start", "Complete", "Fail"};
constexpr std::array<const char*, 3> kFlowNames = {"Undefined", "Source", "Sink"};
constexpr std::array<const char*, 6> kSeverityNames = {"Undefined", "Debug", "Info", "Warning", "Error", "Critical"};
constexpr std::array<const char*, 5> kActionNames = {"Undefined", "Loaded", "Clicked", "Show", "RewardReceived"};
constexpr std::array<const char*, 5> kAdTypeNames = {"Undefined", "AppOpen", "Banner", "Interstitial", "RewardedVideo"};
// Unlike the other tables this has no "Undefined" at index 0, so 0 is already a network. Its size
// comes from the client's count: raising that without adding a name leaves a null pointer in the
// last slot.
constexpr std::array<const char*, Client::kImpressionNetworks> kNetworkNames = {"ApplovinMAX", "AdMob", "Ironsource",
                                                                                 "CleverAds", "LocalMediation"};

double WallSeconds() {
    // Seconds as a double keep the fraction; the clock's epoch does not matter, since the timers
    // use only differences.
    return std::chrono::duration<double>(WallClock::Now().time_since_epoch()).count();
}

void AddFields(nlohmann::json& params, const std::optional<nlohmann::json>& fields, bool mergeFields) {
    // Without fields neither key is written, so `mergeFields` leaves no trace even when true; an
    // empty object still counts as fields and is recorded.
    if (!fields) return;
    params["fields"] = *fields;
    params["mergeFields"] = mergeFields;
}

}  // namespace

const char* ProgressionStatusName(Client::ProgressionStatus status) { return NameIn(kStatusNames, status); }
const char* ResourceFlowTypeName(Client::ResourceFlowType flow) { return NameIn(kFlowNames, flow); }
const char* ErrorSeverityName(Client::ErrorSeverity severity) { return NameIn(kSeverityNames, severity); }
const char* AdActionName(Client::AdAction action) { return NameIn(kActionNames, action); }
const char* AdTypeName(Client::AdType type) { return NameIn(kAdTypeNames, type); }
const char* ImpressionNetworkName(Client::ImpressionNetwork network) { return NameIn(kNetworkNames, network); }

LocalGameplayAnalytics::Behaviour LocalGameplayAnalytics::Behaviour::FromSettings() {
    Behaviour behaviour;
    behaviour.initLatencySeconds = LatencySetting("/gameplayAnalytics/initLatencySeconds", behaviour.initLatencySeconds);
    behaviour.initFails = Setting<bool>("/gameplayAnalytics/initFails", behaviour.initFails);
    return behaviour;
}

void LocalGameplayAnalytics::Initialize() {
    // Counts each call, including those turned away below.
    ++initializeCalls_;
    if (initialized_ || initializing_) {
        Log::Warning("Gameplay analytics: already initialized");
        return;
    }
    // Set before posting, so a second call during the wait is refused rather than posting another
    // step. The step captures `this`, hence the token of this object's own lifetime.
    initializing_ = true;
    PostAfterLatency("Gameplay analytics", lifetime_.Token(), behaviour.initLatencySeconds,
                     [this] { TakeUpInitialization(); });
}

void LocalGameplayAnalytics::TakeUpInitialization() {
    // Cleared on failure too, which lets a later Initialize try again. `initFails` is read now,
    // when the step runs, while the latency was read when Initialize was called.
    initializing_ = false;
    if (behaviour.initFails) {
        Log::Error("Gameplay analytics: initialization failed");
        return;
    }
    initialized_ = true;
    Log::Info("Gameplay analytics: initialized");
}

void LocalGameplayAnalytics::SubscribeImpressionRevenue(ImpressionNetwork network) {
    impressionListeners_.insert(network);
}

void LocalGameplayAnalytics::Send(const char* kind, std::string name, nlohmann::json params) {
    // An event sent between Initialize and the end of its latency is lost, not delivered later.
    if (!initialized_) {
        Log::Warning("Gameplay analytics: {0} event {1} dropped, not initialized", kind, name);
        return;
    }
    Service<EventLog>().Append({"gameplay-analytics", kind, std::move(name), std::move(params)});
}

void LocalGameplayAnalytics::AddDesignEvent(const std::string& eventId, float value,
                                            const std::optional<nlohmann::json>& fields, bool mergeFields) {
    nlohmann::json params = {{"value", value}};
    AddFields(params, fields, mergeFields);
    Send("design", eventId, std::move(params));
}

void LocalGameplayAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                                 const std::optional<std::string>& progression2,
                                                 const std::optional<std::string>& progression3,
                                                 std::optional<int32_t> score) {
    // The status is stored as a number here and as a name in the event's own name: value 2 gives
    // "status": 2 under the name "Complete". Absent optional parts are left out as keys rather
    // than written as null, and a score of 0 is kept.
    nlohmann::json params = {{"status", static_cast<int32_t>(status)}, {"progression1", progression1}};
    if (progression2) params["progression2"] = *progression2;
    if (progression3) params["progression3"] = *progression3;
    if (score) params["score"] = *score;
    Send("progression", ProgressionStatusName(status), std::move(params));
}

void LocalGameplayAnalytics::AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                              const std::string& itemType, const std::string& itemId,
                                              const std::optional<nlohmann::json>& fields, bool mergeFields) {
    nlohmann::json params = {{"flow", static_cast<int32_t>(flow)},
                             {"currency", currency},
                             {"amount", amount},
                             {"itemType", itemType},
                             {"itemId", itemId}};
    AddFields(params, fields, mergeFields);
    // The event is named after the flow, "Source" or "Sink"; the item id is found only in the
    // parameters.
    Send("resource", ResourceFlowTypeName(flow), std::move(params));
}

void LocalGameplayAnalytics::AddErrorEvent(ErrorSeverity severity, const std::string& message) {
    Send("error", ErrorSeverityName(severity), {{"severity", static_cast<int32_t>(severity)}, {"message", message}});
}

void LocalGameplayAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& network,
                                        const std::string& placement, std::optional<int64_t> durationMs) {
    nlohmann::json params = {{"action", static_cast<int32_t>(action)},
                             {"adType", static_cast<int32_t>(type)},
                             {"network", network},
                             {"placement", placement}};
    // The value is in milliseconds although the key does not say so; a duration of 0 is still
    // recorded.
    if (durationMs) params["duration"] = *durationMs;
    Send("ad", AdActionName(action), std::move(params));
}

void LocalGameplayAnalytics::AddBusinessEvent(const std::string& currency, int32_t amount, const std::string& itemType,
                                              const std::string& itemId, const std::string& cartType) {
    // Named after the item, unlike resource events, and the id is repeated in the parameters.
    Send("business", itemId,
         {{"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}, {"cartType", cartType}});
}

void LocalGameplayAnalytics::AddVerifiedBusinessEvent(const std::string& currency, int32_t amount,
                                                      const std::string& itemType, const std::string& itemId,
                                                      const std::string& cartType, const std::string& receipt,
                                                      const std::string& signature) {
    // Shares the "business" kind with the plain event; only the receipt and signature keys tell
    // the two apart in the log.
    Send("business", itemId,
         {{"currency", currency},
          {"amount", amount},
          {"itemType", itemType},
          {"itemId", itemId},
          {"cartType", cartType},
          {"receipt", receipt},
          {"signature", signature}});
}

void LocalGameplayAnalytics::StartTimer(const std::string& name) {
    // Starting a name already in use discards its counted time and begins again from zero.
    timers_[name] = Timer{0, WallSeconds()};
}

void LocalGameplayAnalytics::PauseTimer(const std::string& name) {
    const auto timer = timers_.find(name);
    // An unknown or already paused timer is left alone. An empty `runningSince` means paused.
    if (timer == timers_.end() || !timer->second.runningSince) return;
    // Adds the running stretch to the total before the start time is cleared, since the sum needs
    // it.
    timer->second.countedSeconds += WallSeconds() - *timer->second.runningSince;
    timer->second.runningSince.reset();
}

void LocalGameplayAnalytics::ResumeTimer(const std::string& name) {
    const auto timer = timers_.find(name);
    if (timer == timers_.end() || timer->second.runningSince) return;
    // Only the start of the new stretch is set; the time counted before the pause stays, and the
    // paused gap is never added.
    timer->second.runningSince = WallSeconds();
}

// Returns the running time in whole milliseconds and forgets the timer. Started at 100.0 s, paused
// at 102.5, resumed at 110.0 and stopped at 111.25, it counts 2.5 + 1.25 = 3.75 s and returns
// 3750. An unknown name gives 0.
int64_t LocalGameplayAnalytics::StopTimer(const std::string& name) {
    const auto timer = timers_.find(name);
    if (timer == timers_.end()) return 0;
    // Folds in the last running stretch, or does nothing if the timer is paused. It changes the
    // entry without removing it, so the iterator found above stays valid.
    PauseTimer(name);
    const double counted = timer->second.countedSeconds;
    timers_.erase(timer);
    return std::llround(counted * 1000.0);
}

bool LocalGameplayAnalytics::TimerPaused(const std::string& name) const {
    const auto timer = timers_.find(name);
    // False for an unknown name as well as a running timer, so false does not prove that the timer
    // exists.
    return timer != timers_.end() && !timer->second.runningSince;
}

}  // namespace engine
