/*
 * Turns the command line into one run of the game and its exit status. Main parses the flags,
 * finds the resources, merges the settings, builds the engine and registers the scenes, then
 * passes ownership of the engine to Run. Run makes a backend, opens scene 0 and lets either a
 * script or the player drive the frames. The order matters: the resource root has to be set before
 * the shipped settings are loaded, and the scenes registered before the first is opened.
 */
#include "app/Application.h"

#include <cstdio>

#include "app/Autoplay.h"
#include "app/ScenarioRunner.h"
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

// The scenario, then the autoplay: 0 when all went well, 1 when something failed, 2 for a scenario that
// cannot be read.
int PlayScripted(engine::Engine& engine, engine::Backend& backend, const CommandLine& cl) {
    int status = 0;
    // A scenario that is missing or does not load gives 2, one that loads but fails while running
    // gives 1.
    if (!cl.scriptFile.empty()) {
        auto text = engine::ReadTextFile(cl.scriptFile);
        ScenarioRunner runner(engine, backend);
        if (!text) {
            Log::Error("Cannot read the scenario {0}", cl.scriptFile.string());
            status = 2;
        } else if (!runner.Load(*text)) {
            status = 2;
        } else if (!runner.Run()) {
            status = 1;
        }
    }
    // Autoplay continues from where the scenario left the game, so it is skipped after a failure.
    // With --autoplay 0 it still passes the start view and then succeeds, as 0 of 0 levels are
    // solved.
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
    OpenFirstScene(engine);
    int status = 0;
    // autoplayLevels is tested for being given, not for its value, so --autoplay 0 also takes the
    // scripted branch.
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
        status = PlayScripted(engine, *backend, cl);
    }
    // Both files are attempted even after a failed script, and an earlier status is kept: 2 stays
    // 2 when the screenshot fails as well, while 0 becomes 1.
    if (!cl.screenshotFile.empty() && !backend->SaveScreenshot(cl.screenshotFile)) status = status ? status : 1;
    if (!cl.dumpFile.empty() && !WriteStateDump(cl.dumpFile, engine, backend->frames())) status = status ? status : 1;
    return status;
}

}  // namespace

std::optional<nlohmann::json> LoadSettings(const std::filesystem::path& overrideFile) {
    nlohmann::json settings = nlohmann::json::object();
    // Shipped settings that are missing, malformed or not an object leave the empty object in
    // place and the run goes on; only the override file can make this function fail.
    if (auto shipped = engine::Resources::LoadText("Settings", ".json")) {
        if (auto parsed = engine::ParseJson(*shipped, "resources/Settings.json"); parsed && parsed->is_object()) {
            settings = std::move(*parsed);
        }
    }
    if (overrideFile.empty()) return settings;
    auto text = engine::ReadTextFile(overrideFile);
    if (!text) {
        Log::Error("Cannot read the settings file {0}", overrideFile.string());
        return std::nullopt;
    }
    auto overrides = engine::ParseJson(*text, "settings file " + overrideFile.string());
    if (!overrides || !overrides->is_object()) {
        // This line is for text that parses but is another kind of JSON, such as a bare array.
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
    FindResources();
    auto settings = LoadSettings(cl->settingsFile);
    if (!settings) return 2;
    if (cl->windowSize) {
        // Merged last, so --size wins over both the shipped settings and the --settings file.
        engine::MergeSettings(*settings, {{"screen", {{"width", cl->windowSize->first}, {"height", cl->windowSize->second}}}});
    }
    const std::filesystem::path data = cl->dataFolder.empty() ? engine::DefaultDataFolder() : cl->dataFolder;
    auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{data, std::move(*settings)});
    RegisterScenes(engine->scenes());
    return Run(std::move(engine), *cl);
}

}  // namespace application
