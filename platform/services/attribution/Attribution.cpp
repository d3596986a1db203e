/*
 * Records attribution calls in the event log and plays back configured answers to a listener, with
 * no network involved. InitSDK keeps the listener and its owner, StartSDK posts one delayed step,
 * and that step runs Answer, which reports conversion data first and app-open attribution second.
 * Starting takes effect once, so a listener must be handed to InitSDK before the first StartSDK
 * that gets through. Calls go to the log whatever the state, including those made while the
 * library is off.
 */
#include "platform/services/attribution/Attribution.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/Latency.h"

namespace engine {
namespace {

// Enough to tell two keys apart in the log, too little to use one.
std::string Masked(const std::string& key) {
    constexpr std::size_t kShown = 4;
    // A short key is starred out whole, since its last four characters would be all of it; a
    // ten-character key becomes six stars and its last four characters.
    if (key.size() <= kShown) return std::string(key.size(), '*');
    return std::string(key.size() - kShown, '*') + key.substr(key.size() - kShown);
}

nlohmann::json ObjectSetting(const char* pointer, const nlohmann::json& fallback, bool nullAllowed) {
    const nlohmann::json value = Setting<nlohmann::json>(pointer, fallback);
    // Null passes only where the caller gives it a meaning: for app-open attribution it stands for
    // nothing to deliver.
    if (value.is_object() || (nullAllowed && value.is_null())) return value;
    engine::Log::Warning("Setting {0} must be a JSON object{1}; using the default", pointer, nullAllowed ? " or null" : "");
    return fallback;
}

}  // namespace

std::optional<nlohmann::json> AttributionClient::CallbackDataToMap(const std::string& text) {
    std::optional<nlohmann::json> data = ParseJson(text, "attribution callback data");
    if (data && data->is_object()) return data;
    // Reached by text that parses but is no object, such as "[1,2]"; text that does not parse
    // leaves `data` empty and skips this line.
    if (data) engine::Log::Error("Attribution callback data is not a JSON object");
    return std::nullopt;
}

LocalAttributionService::Behaviour LocalAttributionService::Behaviour::FromSettings() {
    Behaviour b;
    b.latencySeconds = LatencySetting("/attribution/latencySeconds", b.latencySeconds);
    b.conversionData = ObjectSetting("/attribution/conversionData", b.conversionData, false);
    b.conversionDataError = Setting<std::string>("/attribution/conversionDataError", b.conversionDataError);
    b.appOpenAttribution = ObjectSetting("/attribution/appOpenAttribution", b.appOpenAttribution, true);
    b.appOpenAttributionError = Setting<std::string>("/attribution/appOpenAttributionError", b.appOpenAttributionError);
    return b;
}

void LocalAttributionService::Record(const char* kind, std::string name, nlohmann::json params) {
    Service<EventLog>().Append({"attribution", kind, std::move(name), std::move(params)});
}

void LocalAttributionService::SetIsDebug(bool debug) {
    debug_ = debug;
    Record("debug", "SetIsDebug", {{"debug", debug}});
}

void LocalAttributionService::InitSDK(const std::string& devKey, const std::string& appId,
                                      ConversionDataListener* listener, OwnerToken owner) {
    // Recorded ahead of the key check, so an init without a key still shows in the event log.
    Record("init", appId, {{"devKey", Masked(devKey)}, {"appId", appId}, {"listener", listener != nullptr}});
    // A build without an attribution account ships an empty key; that is a choice, said once.
    offWithoutKey_ = devKey.empty();
    if (offWithoutKey_) {
        engine::Log::Info("Attribution: no dev key; the library stays off");
        return;
    }
    initialized_ = true;
    listener_ = listener;
    listenerOwner_ = std::move(owner);
}

void LocalAttributionService::StartSDK() {
    Record("start", "StartSDK");
    if (!initialized_) {
        // Silent after an empty key, because InitSDK has already said so.
        if (!offWithoutKey_) engine::Log::Warning("Attribution: StartSDK without a successful InitSDK");
        return;
    }
    if (started_) return;
    // Set even without a listener, so one supplied afterwards gets no answer from a second
    // StartSDK.
    started_ = true;
    if (!listener_) return;
    // Two lifetimes matter here: the listener's owner guards the posted step, and this token
    // guards the captured `this`, which may go first.
    OwnerToken self = lifetime_.Token();
    PostAfterLatency("Attribution", listenerOwner_, behaviour.latencySeconds, [this, self] {
        if (self.lock()) Answer();
    });
}

// The two halves choose differently: a conversion error text wins over conversion data, while an
// app-open object wins over its error text. With the default behaviour only
// onConversionDataSuccess is called.
void LocalAttributionService::Answer() {
    if (behaviour.conversionDataError.empty()) {
        Record("conversion_data", "success", behaviour.conversionData);
        listener_->onConversionDataSuccess(behaviour.conversionData.dump());
    } else {
        Record("conversion_data", "failure", {{"error", behaviour.conversionDataError}});
        listener_->onConversionDataFail(behaviour.conversionDataError);
    }
    if (behaviour.appOpenAttribution.is_object()) {
        Record("app_open_attribution", "success", behaviour.appOpenAttribution);
        listener_->onAppOpenAttribution(behaviour.appOpenAttribution.dump());
    } else if (!behaviour.appOpenAttributionError.empty()) {
        Record("app_open_attribution", "failure", {{"error", behaviour.appOpenAttributionError}});
        listener_->onAppOpenAttributionFailure(behaviour.appOpenAttributionError);
    }
}

void LocalAttributionService::TaggedLog(const std::string& tag, const std::string& text) {
    engine::Log::Info("Attribution {0}: {1}", tag, text);
    Record("log", tag, {{"text", text}});
}

}  // namespace engine
