/*
 * Builds the engine's parts, runs them frame by frame and takes them down in order. Settings reach
 * the web client and the default services during construction, while the global pointer is already
 * set. Each frame delivers posted callbacks and web completions before the scene updates, and
 * flushes the event log last.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/DefaultServices.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

std::filesystem::path SettingsDatabase(const std::filesystem::path& dataFolder) {
    return dataFolder / "settings.sqlite";
}

Engine::Engine(EngineOptions options)
    : data_(options.dataFolder),
      prefs_(std::make_unique<SettingsStore>(SettingsDatabase(options.dataFolder))),
      eventLog_(std::make_unique<EventLog>(SettingsDatabase(options.dataFolder))),
      settings_(std::move(options.settings)) {
    // Both on the one database file: a settings commit carries the events appended before it.
    prefs_->SetCommitCompanion(eventLog_.get());
    Time::Reset();
    g_engine = this;  // the default services read their settings through the running engine
    // The object check comes first because nlohmann's value() throws on any other JSON type, null
    // included.
    const nlohmann::json web = settings_.is_object() ? settings_.value("web", nlohmann::json()) : nlohmann::json();
    web_.SetLimits(WebLimits::FromSettings(web));
    // A device without a network (flight mode) sends nothing, from the first frame on.
    if (Setting<bool>("/web/offline", false)) web_.SetNetworkEnabled(false);
    InstallDefaultServices(services_);
}

Engine::~Engine() {
    // Components go while the services and the global pointer still work, since destructors such
    // as AudioSource's call a service.
    scene_.DestroyForSceneChange(true);
    services_.TearDown();
    // Members die in reverse order, the event log before the store, so the store must let go of
    // its pointer here.
    prefs_->SetCommitCompanion(nullptr);
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() { return *g_engine; }

bool Engine::Running() { return g_engine != nullptr; }

void Engine::Frame(float unscaledDelta, const std::function<void()>& draw) {
    // A paused frame leaves time alone and a pending scene switch waits until frames run unpaused.
    if (paused_) {
        mainThread_.Drain();
        web_.Poll();
        eventLog_->Flush();
        return;
    }
    Time::BeginFrame(unscaledDelta);
    mainThread_.Drain();
    web_.Poll();
    scene_.Update();
    if (draw) draw();
    scene_.EndOfFrame();
    scenes_.Advance(scene_);
    eventLog_->Flush();
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene_.SendApplicationPause(paused);
}

void Engine::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    scene_.SendApplicationFocus(focused);
}

SettingsStore& Prefs() { return Engine::Get().prefs(); }

void MergeSettings(nlohmann::json& base, const nlohmann::json& overrides) {
    // Merging {"web": {"offline": true}} into {"web": {"offline": false, "a": 1}} recurses into
    // web, replaces offline and keeps a. A null override is stored as null; it does not remove the
    // member.
    if (!base.is_object() || !overrides.is_object()) {
        base = overrides;
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (base.contains(it.key())) {
            MergeSettings(base[it.key()], it.value());
        } else {
            base[it.key()] = it.value();
        }
    }
}

}  // namespace engine
