#pragma once
// The game executable: reads its flags and settings, starts the engine and runs the game in a window
// (SDL) or on the headless backend, played by a scenario, the autoplay or the player (headless: a single
// frame), then writes the dump and the screenshot that were asked for.
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"

namespace application {

// Shipped settings (resources/Settings.json) with the --settings file merged over them; nullopt
// (with an error line) when the override file is unreadable or malformed.
std::optional<nlohmann::json> LoadSettings(const std::filesystem::path& overrideFile);

// Every scene of the build, by index.
void RegisterScenes(engine::SceneManager& scenes);

int Main(int argc, char** argv);

}  // namespace application
