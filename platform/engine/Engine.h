#pragma once
// The running engine: the world, the frame loop and what every part reaches — the settings store, the
// data folder, web requests, the event log, scenes, the main-thread queue, the merged settings file
// and the service registry. One exists at a time; game code reaches it through Engine::Get() or the helpers below.
#include <filesystem>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/DataFolder.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/SettingsStore.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/web/WebRequest.h"

namespace engine {

// The settings database (with its event log table) in the data folder.
std::filesystem::path SettingsDatabase(const std::filesystem::path& dataFolder);

struct EngineOptions {
    std::filesystem::path dataFolder;                    // settings database, caches, event log
    nlohmann::json settings = nlohmann::json::object();  // shipped settings merged with overrides
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Running();

    Scene& scene() { return scene_; }
    SceneManager& scenes() { return scenes_; }
    SettingsStore& prefs() { return *prefs_; }
    const DataFolder& data() const { return data_; }
    WebClient& web() { return web_; }
    EventLog& eventLog() { return *eventLog_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    ServiceRegistry& services() { return services_; }
    const nlohmann::json& settings() const { return settings_; }

    // One frame: time, posted callbacks and web completions, the scene's update, drawing (the
    // backend's), end of frame, then a pending scene switch. The pointer is fed before the call.
    void Frame(float unscaledDelta, const std::function<void()>& draw = {});

    // Application lifecycle, sent to every live component. While paused the scene is not updated, but
    // posted callbacks and web completions are still delivered, as a phone delivers them in the background.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

private:
    DataFolder data_;
    std::unique_ptr<SettingsStore> prefs_;
    std::unique_ptr<EventLog> eventLog_;
    WebClient web_;
    MainThreadQueue mainThread_;
    nlohmann::json settings_;
    ServiceRegistry services_;
    SceneManager scenes_;
    Scene scene_;  // last, so the world goes before the services its components use
    bool paused_ = false;
    bool focused_ = true;
};

// The running engine's settings store.
SettingsStore& Prefs();
// A value of the merged settings file by JSON pointer ("/ads/fill"), or the fallback when absent or
// of another type (with a warning for the latter).
template <typename T>
T Setting(const char* pointer, T fallback);

// Deep merge: objects merge member by member, anything else is replaced.
void MergeSettings(nlohmann::json& base, const nlohmann::json& overrides);

}  // namespace engine

#include "platform/engine/EngineSettings.inl"
