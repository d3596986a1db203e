#include "app/Application.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/ScenarioRunner.h"
#include "app/SettingsSections.h"
#include "app/StateDump.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"

using engine::Log;

namespace application {
namespace {

void OpenFirstScene(engine::Engine& engine) {
    if (engine.scenes().Has(0)) {
        engine.scenes().Open(engine.scene(), 0);
    } else {
        Log::Warning("This build has no scenes; the world is empty");
    }
}

// An installed game keeps its resources beside the executable; a build runs from the source tree's.
void FindResources() {
    std::error_code ec;
    // When the link cannot be read, the path comes back empty and this becomes the relative
    // "resources"; testing ec first keeps that from being taken as the root.
    const auto beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "resources";
    if (!ec && std::filesystem::is_directory(beside, ec)) engine::Resources::SetRoot(beside);
}

std::unique_ptr<engine::Backend> MakeBackend(engine::Engine& engine, const CommandLine& cl) {
    if (cl.headless) return std::make_unique<engine::HeadlessBackend>(engine, cl.dt, engine::SaveHeadlessScreenshot);
    return std::make_unique<engine::SdlBackend>(
        engine, engine::WindowOptions{.width = engine::Screen::windowWidth(), .height = engine::Screen::windowHeight(), .step = cl.dt});
}

// The text of a file named on the command line; nullopt, with an error line that says why, otherwise.
std::optional<std::string> ReadNamedFile(const std::filesystem::path& file, const char* what) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        Log::Error("The {0} {1} is a folder, not a file", what, file.string());
        return std::nullopt;
    }
    auto text = engine::ReadTextFile(file);
    if (!text) Log::Error("Cannot read the {0} {1}", what, file.string());
    return text;
}

// The scenario, read before the first scene opens so that what it sets up front (the network) holds
// from the first frame; false, with an error line, when it cannot be read.
bool LoadScenario(ScenarioRunner& runner, const CommandLine& cl) {
    if (cl.scriptFile.empty()) return true;
    const auto text = ReadNamedFile(cl.scriptFile, "scenario");
    return text && runner.Load(*text);
}

// The scenario, then the autoplay: 0 when all went well, 1 when something failed.
int PlayScripted(engine::Engine& engine, engine::Backend& backend, ScenarioRunner& scenario, const CommandLine& cl) {
    int status = 0;
    if (!cl.scriptFile.empty() && !scenario.Run()) status = 1;
    if (cl.autoplayLevels && status == 0) {
        ScenarioRunner runner(engine, backend);
        status = Autoplay(runner, backend, *cl.autoplayLevels) ? 0 : 1;
    }
    return status;
}

// Either backend, the same way: a scenario or the autoplay drives the frames when given, the player
// otherwise; the picture and the dump are written at the end.
int Run(std::unique_ptr<engine::Engine> running, const CommandLine& cl) {
    engine::Engine& engine = *running;
    std::unique_ptr<engine::Backend> backend = MakeBackend(engine, cl);
    if (!backend->Open()) return 1;
    ScenarioRunner scenario(engine, *backend);
    const bool scenarioRead = LoadScenario(scenario, cl);
    OpenFirstScene(engine);
    int status = 0;
    if (cl.scriptFile.empty() && !cl.autoplayLevels) {
        backend->Play();
        if (backend->framesGoOn()) {
            // A browser calls the frames after main has returned: they need both for the page's life.
            (void)backend.release();
            (void)running.release();
            return 0;
        }
    } else {
        backend->Step();
        status = scenarioRead ? PlayScripted(engine, *backend, scenario, cl) : 2;
    }
    if (!cl.screenshotFile.empty() && !backend->SaveScreenshot(cl.screenshotFile)) status = status ? status : 1;
    if (!cl.dumpFile.empty() && !WriteStateDump(cl.dumpFile, engine, backend->frames())) status = status ? status : 1;
    return status;
}

}  // namespace

std::optional<nlohmann::json> LoadSettings(const std::filesystem::path& overrideFile) {
    nlohmann::json settings = nlohmann::json::object();
    if (auto shipped = engine::Resources::LoadText("Settings", ".json")) {
        if (auto parsed = engine::ParseJson(*shipped, "resources/Settings.json"); parsed && parsed->is_object()) {
            settings = std::move(*parsed);
        }
    }
    if (overrideFile.empty()) return settings;
    const auto text = ReadNamedFile(overrideFile, "settings file");
    if (!text) return std::nullopt;
    auto overrides = engine::ParseJson(*text, "settings file " + overrideFile.string());
    if (!overrides || !overrides->is_object()) {
        if (overrides) Log::Error("The settings file {0} is not a JSON object", overrideFile.string());
        return std::nullopt;
    }
    engine::MergeSettings(settings, *overrides);
    return settings;
}

int Main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "penstroke: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    FindResources();
    auto settings = LoadSettings(cl->settingsFile);
    if (!settings) return 2;
    WarnAboutUnreadSections(*settings);
    if (cl->windowSize) {
        engine::MergeSettings(*settings, {{"screen", {{"width", cl->windowSize->first}, {"height", cl->windowSize->second}}}});
    }
    const std::filesystem::path data = cl->dataFolder.empty() ? engine::DefaultDataFolder() : cl->dataFolder;
    auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{data, std::move(*settings)});
    RegisterScenes(engine->scenes());
    return Run(std::move(engine), *cl);
}

}  // namespace application
