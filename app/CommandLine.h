#pragma once
// The game executable's flags.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    bool help = false;  // --help (or -h): print the usage and run nothing
    bool headless = false;
    std::filesystem::path dataFolder;  // empty: the user's data folder
    std::filesystem::path settingsFile;
    std::filesystem::path scriptFile;
    std::filesystem::path dumpFile;
    std::filesystem::path screenshotFile;
    std::optional<int> autoplayLevels;
    float dt = 1.0f / 60.0f;
    // --size WIDTHxHEIGHT: the window (or headless picture) in pixels, over the "screen" settings.
    std::optional<std::pair<int, int>> windowSize;

    // nullopt (with the reason in `error`) for unknown flags or missing or bad values.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
