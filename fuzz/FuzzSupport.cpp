#include "FuzzSupport.h"

#include <unistd.h>

#include <cmath>
#include <utility>
#include <filesystem>

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace fuzzsupport {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// In memory where the system has a folder for it: the settings store syncs every write, and a disk's
// syncs would make each input take milliseconds.
// A fuzz program ends without running exit handlers, so each one clears what ended ones left.
const fs::path& DataFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        const std::string prefix = "penstroke-fuzz-";
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && !fs::exists("/proc/" + name.substr(prefix.size()), ec)) {
                fs::remove_all(entry.path(), ec);
            }
        }
        return base / (prefix + std::to_string(::getpid()));
    }();
    return folder;
}

// Frames an action asks for, at 1/60 s a frame; a large number when it asks for too many to count.
double FramesOf(const json& action) {
    constexpr double kStep = 1.0 / 60.0;
    if (!action.is_object() || action.empty()) return 1;
    const auto number = [](const json& value) { return value.is_number() ? std::fabs(value.get<double>()) : 0.0; };
    const std::string verb = action.contains("until") ? "until" : action.begin().key();
    const json& value = action.at(verb);
    if (verb == "frames") return number(value) + 1;
    if (verb == "wait") return number(value) / kStep + 1;
    if (verb == "until") return number(action.value("timeout", json(10.0))) / kStep + 1;
    if (verb == "stroke" && value.is_array()) return static_cast<double>(value.size()) + 1;
    if (verb == "solve") return 40;  // a stroke through the level's points
    return 2;                        // a tap; the rest take one
}

// Every address the game fetches from points at a closed loopback port: a fuzz run reaches no server,
// and no input can make it look a name up.
void KeepOnLoopback(json& settings) {
    constexpr const char* kNobody = "http://127.0.0.1:1/";
    const std::pair<const char*, std::string> fetched[] = {
        {"/connection/probeUrl", kNobody},
        {"/SDKTools/currencyFeedsUrl", std::string(kNobody) + "[isoCurrencyCode].json"},
        {"/remoteConfig/url", ""},  // none: the settings' own values are served
    };
    if (!settings.is_object()) settings = json::object();
    for (const auto& [pointer, url] : fetched) {
        const json::json_pointer at(pointer);
        // A section that is not an object would stop the address from being set; it is replaced.
        if (!settings[at.parent_pointer()].is_object()) settings[at.parent_pointer()] = json::object();
        settings[at] = url;
    }
}


}  // namespace

void QuietLog() {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::ClearCapture();
}

std::string Text(const uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

const json& ShippedSettings() {
    static const json settings = application::LoadSettings({}).value_or(json::object());
    return settings;
}

std::unique_ptr<engine::Engine> FreshEngine(json settings) {
    std::error_code ignored;
    fs::remove_all(DataFolder(), ignored);
    KeepOnLoopback(settings);
    return std::make_unique<engine::Engine>(engine::EngineOptions{DataFolder(), std::move(settings)});
}

bool PlayGame(json settings, const std::string& scenarioText, int frameBudget) {
    const auto scenario = json::parse(scenarioText, nullptr, false);
    if (scenario.is_object() && scenario.contains("actions") && scenario["actions"].is_array()) {
        double frames = 0;
        for (const json& action : scenario["actions"]) frames += FramesOf(action);
        if (frames > frameBudget) return false;
    }
    auto engine = FreshEngine(std::move(settings));
    application::RegisterScenes(engine->scenes());
    engine::HeadlessBackend backend(*engine, 1.0f / 60.0f);
    engine->scenes().Open(engine->scene(), 0);
    backend.Step();
    ScenarioRunner runner(*engine, backend);
    if (runner.Load(scenarioText)) runner.Run();
    return true;
}

}  // namespace fuzzsupport
