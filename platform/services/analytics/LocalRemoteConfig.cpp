/*
 * Holds three maps of texts: the registered defaults, the last fetched document and the active
 * values. A fetch takes its document from the configured values or from a URL, and both ways parse
 * it with TakeDocument and end in Finish, which activates it, logs the outcome and calls back.
 * Reads look in the active values first and then in the defaults, so a fetched value stays
 * invisible until it is activated.
 */
#include "platform/services/analytics/LocalRemoteConfig.h"

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/services/eventlog/EventLog.h"

namespace engine {
namespace {

constexpr long kHttpOk = 200;

std::string DefaultText(const RemoteConfigDefault& value) {
    struct {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int64_t number) const { return std::to_string(number); }
        // Gives the shortest text that reads back as the same number: 0.1 becomes "0.1", where
        // std::to_string would give "0.100000".
        std::string operator()(double number) const { return fmt::format("{}", number); }
    } text;
    return std::visit(text, value);
}

// Keeps the value's own type for the event log, while the stored default is text.
nlohmann::json DefaultJson(const RemoteConfigDefault& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

// A document value as the service keeps it; nullopt for values it cannot hold.
std::optional<std::string> DocumentText(const nlohmann::json& value) {
    // Texts are taken out directly because dump() would put quotes around them. Null, arrays and
    // objects fall through to nullopt.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

}  // namespace

LocalRemoteConfig::Behaviour LocalRemoteConfig::Behaviour::FromSettings() {
    Behaviour behaviour;
    behaviour.url = Setting<std::string>("/remoteConfig/url", behaviour.url);
    behaviour.values = Setting<nlohmann::json>("/remoteConfig/values", behaviour.values);
    if (!behaviour.values.is_object()) {
        Log::Warning("Setting /remoteConfig/values is not an object of keys and values; serving none");
        behaviour.values = nlohmann::json::object();
    }
    behaviour.timeoutSeconds = Setting<int>("/remoteConfig/timeoutSeconds", behaviour.timeoutSeconds);
    if (behaviour.timeoutSeconds <= 0) {
        Log::Warning("Setting /remoteConfig/timeoutSeconds must be above 0; using {0}", Behaviour{}.timeoutSeconds);
        behaviour.timeoutSeconds = Behaviour{}.timeoutSeconds;
    }
    behaviour.fetchFails = Setting<bool>("/remoteConfig/fetchFails", behaviour.fetchFails);
    return behaviour;
}

void LocalRemoteConfig::SetDefaults(const RemoteConfigDefaults& defaults) {
    // Each call replaces the whole set, so a key missing from the new list loses its earlier
    // default.
    defaults_.clear();
    nlohmann::json registered = nlohmann::json::object();
    for (const auto& [key, value] : defaults) {
        defaults_[key] = DefaultText(value);
        registered[key] = DefaultJson(value);
    }
    Service<EventLog>().Append({"remote-config", "defaults", "registered", registered});
}

void LocalRemoteConfig::Fetch(std::function<void(RemoteConfigFetchResult)> done) {
    if (behaviour.url.empty()) {
        RemoteConfigFetchResult result;
        std::string error;
        if (behaviour.fetchFails) {
            result = {true, false, "the service is unavailable"};
        } else if (!TakeDocument(behaviour.values.dump(), "values", error)) {
            result = {true, false, error};
        }
        // Posted so that done does not run inside Fetch; the document is already in fetched_, but
        // becomes active only in Finish.
        Engine::Get().mainThread().Post(lifetime_.Token(), [this, result, done] { Finish("values", result, done); });
        return;
    }
    const std::string url = behaviour.url;
    Engine::Get().web().Get(url, behaviour.timeoutSeconds)->OnComplete(
        [alive = lifetime_.Token(), this, url, done](const WebRequest& request) {
            // When this object is gone, nothing of it may be touched, and done is not called.
            if (alive.expired()) return;
            std::string error;
            if (request.Result() != WebResult::Success || request.ResponseCode() != kHttpOk) {
                // The space in the format keeps this text from being empty, which matters because
                // an empty error counts as success below.
                error = fmt::format("{0} {1}", WebResultName(request.Result()), request.Error());
            } else {
                TakeDocument(request.Text(), url, error);
            }
            Finish(url, {!error.empty(), false, error}, done);
        });
}

bool LocalRemoteConfig::TakeDocument(const std::string& text, const std::string& source, std::string& error) {
    const auto document = ParseJson(text, "remote config document from " + source);
    // Checked before anything is cleared, so a bad document leaves the previously fetched values
    // in place.
    if (!document || !document->is_object()) {
        error = "the document is not an object of keys and values";
        return false;
    }
    fetched_.clear();
    for (const auto& [key, value] : document->items()) {
        // A value of an unsupported kind costs only its own key; the rest of the document is still
        // taken.
        if (auto stored = DocumentText(value)) {
            fetched_[key] = *stored;
        } else {
            Log::Warning("Local remote config: the value of {0} is no text, number or boolean; left out", key);
        }
    }
    // Tells a fetched document without keys apart from no fetch at all; such a document may empty
    // the active values.
    hasFetched_ = true;
    return true;
}

void LocalRemoteConfig::Finish(const std::string& source, RemoteConfigFetchResult result,
                               std::function<void(RemoteConfigFetchResult)> done) {
    nlohmann::json params = {{"result", "failed"}, {"error", result.error}};
    if (!result.faulted) {
        // Only a successful fetch activates; after a fault the active values stay as they were.
        result.activated = Activate();
        params = {{"result", "fetched"}, {"keys", fetched_.size()}, {"activated", result.activated}};
    }
    Service<EventLog>().Append({"remote-config", "fetch", source, params});
    done(result);
}

bool LocalRemoteConfig::Activate() {
    // A first document with a = "1" differs from the empty active map and gives true; fetching the
    // same document again gives false.
    if (!hasFetched_ || fetched_ == active_) return false;
    active_ = fetched_;
    return true;
}

RemoteConfigEntry LocalRemoteConfig::GetValue(const std::string& key) const {
    // The key's presence decides, not its text, so an empty remote value still wins over a
    // default.
    if (const auto remote = active_.find(key); remote != active_.end()) {
        return {remote->second, RemoteConfigEntry::Source::Remote};
    }
    if (const auto fallback = defaults_.find(key); fallback != defaults_.end()) {
        return {fallback->second, RemoteConfigEntry::Source::Default};
    }
    return {};
}

}  // namespace engine
