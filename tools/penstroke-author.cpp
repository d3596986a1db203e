// Authoring commands run while the game is being built:
//   penstroke-author fetch-levels [--config FILE] [--settings FILE]
//       refreshes the level lists of the configuration from their online sheets and writes it back;
//       the settings file supplies the spreadsheet service account ("googleSheets" member).
//   penstroke-author clear-prefs [--data DIR]
//       deletes every key of the settings store in the data folder.
//   penstroke-author apply-sdk [--settings FILE] [--switches FILE]
//       applies the purchase, advertising and analytics settings (the shipped settings with the file's
//       values over them) to the build switches and writes them (resources/SDKTools/Switches.json);
//       the build reads them when it is configured.
//   penstroke-author events [--data DIR] [--service S] [--since N]
//       prints the event log of the data folder as a table: what left the game, numbered in order;
//       only one service's events, or only those numbered above N.
//   penstroke-author report [--data DIR]... [--out FILE.html]
//       the studio's report of the players' event logs as one page with charts and tables; each DIR is a
//       player's data folder or a folder of them. The folders are only read.
//   penstroke-author simulate --players N --out DIR [--seed S] [--jobs J]
//       plays N headless players with varied habits, each into a data folder of its own under DIR.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/EventTable.h"
#include "gameplay/Configuration.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "sdk/SDKController.h"
#include "sdk/SDKTools.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"
#include "tools/report/Report.h"
#include "tools/report/Simulate.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;

constexpr int kFailure = 1;
constexpr int kUsage = 2;

int Usage() {
    std::fprintf(stderr,
                 "usage: penstroke-author fetch-levels [--config FILE] [--settings FILE]\n"
                 "       penstroke-author clear-prefs [--data DIR]\n"
                 "       penstroke-author apply-sdk [--settings FILE] [--switches FILE]\n"
                 "       penstroke-author events [--data DIR] [--service S] [--since N]\n"
                 "       penstroke-author report [--data DIR]... [--out FILE.html]\n"
                 "       penstroke-author simulate --players N --out DIR [--seed S] [--jobs J]\n");
    return kUsage;
}

// "--name value" pairs; nullopt for anything else or an option not in `allowed`.
std::optional<std::map<std::string, std::string>> ParseOptions(int argc, char** argv, std::initializer_list<std::string> allowed) {
    std::map<std::string, std::string> options;
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end() || i + 1 >= argc || options.contains(name)) {
            return std::nullopt;
        }
        options[name] = argv[i + 1];
    }
    return options;
}

std::optional<nlohmann::json> ReadJsonFile(const fs::path& file) {
    const auto text = engine::ReadTextFile(file);
    if (!text) {
        Log::Error("Settings file {0} cannot be read", file.string());
        return std::nullopt;
    }
    return engine::ParseJson(*text, file.string());
}

// A shipped settings file with the given file's values over them.
std::optional<nlohmann::json> MergedSettings(const fs::path& shipped, const std::optional<std::string>& overridesFile) {
    auto settings = ReadJsonFile(shipped);
    if (!settings) return std::nullopt;
    if (overridesFile) {
        const auto overrides = ReadJsonFile(*overridesFile);
        if (!overrides) return std::nullopt;
        engine::MergeSettings(*settings, *overrides);
    }
    return settings;
}

std::optional<std::string> OptionalValue(const std::map<std::string, std::string>& options, const std::string& name) {
    return options.contains(name) ? std::optional(options.at(name)) : std::nullopt;
}

// The shipped service settings (resources/GoogleSheets.json) with the given file's values over them.
std::optional<GoogleSheetsAccount> SheetsAccount(const std::optional<std::string>& overridesFile) {
    auto settings = MergedSettings(engine::Resources::Root() / "GoogleSheets.json", overridesFile);
    if (!settings) return std::nullopt;
    if (!settings->is_object() || !settings->contains("googleSheets")) {
        Log::Error("Settings have no \"googleSheets\" member");
        return std::nullopt;
    }
    auto account = GoogleSheetsAccount::FromSettings((*settings)["googleSheets"]);
    if (account) account->web = engine::WebLimits::FromSettings(settings->value("web", nlohmann::json()));
    return account;
}

int FetchLevels(const std::map<std::string, std::string>& options) {
    const auto configFile = options.contains("--config") ? fs::path(options.at("--config")) : Configuration::DefaultFile();
    auto config = Configuration::Load(configFile);
    if (!config) return kFailure;
    auto account = SheetsAccount(OptionalValue(options, "--settings"));
    if (!account) return kFailure;
    config->sheetsAccount = std::move(*account);
    return config->FetchLevels() ? 0 : kFailure;
}

int ClearPrefs(const std::map<std::string, std::string>& options) {
    const fs::path folder = options.contains("--data") ? fs::path(options.at("--data")) : engine::DefaultDataFolder();
    const fs::path file = engine::SettingsDatabase(folder);
    if (!fs::exists(file)) {
        Log::Info("No settings store at {0}; nothing to clear", file.string());
        return 0;
    }
    engine::SettingsStore prefs(file);
    Configuration::ClearPrefs(prefs);
    return 0;
}

// The switches already written stay in their order; each controller's table then adds and removes its own.
void LoadWrittenSwitches(const fs::path& switchesFile) {
    SDK::SDKController::ResetDefineSymbols();
    if (!fs::exists(switchesFile)) return;
    const auto written = ReadJsonFile(switchesFile);
    if (!written || !written->is_object() || !(*written)["defines"].is_array()) {
        Log::Warning("{0} holds no switch list; starting from none", switchesFile.string());
        return;
    }
    for (const auto& symbol : (*written)["defines"]) {
        if (symbol.is_string()) SDK::SDKController::SetDefineSymbols(symbol.get<std::string>(), true);
    }
}

int ApplySdk(const std::map<std::string, std::string>& options) {
    const auto settings = MergedSettings(engine::Resources::Root() / "Settings.json", OptionalValue(options, "--settings"));
    if (!settings || !settings->is_object()) return kFailure;
    const fs::path switchesFile = OptionalValue(options, "--switches").value_or(SDK::SDKTools::DefaultSwitchesFile().string());
    LoadWrittenSwitches(switchesFile);
    const auto section = [&](const char* name) { return settings->value(name, nlohmann::json::object()); };
    SDK::Monetization::IAP::IAPController::ApplySDK(section("iap"));
    SDK::Monetization::Ads::AdsController::ApplySDK(section("ads"));
    SDK::Analytics::AnalyticsController::ApplySDK(section("analytics"));
    return SDK::SDKTools::CompileScriptingDefines(switchesFile) ? 0 : kFailure;
}

std::optional<long long> Count(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

int Events(const std::map<std::string, std::string>& options) {
    EventTableFilter filter{OptionalValue(options, "--service"), 0};
    if (options.contains("--since")) {
        const auto since = Count(options.at("--since"));
        if (!since) return Usage();
        filter.since = *since;
    }
    const fs::path folder = options.contains("--data") ? fs::path(options.at("--data")) : engine::DefaultDataFolder();
    const fs::path file = engine::SettingsDatabase(folder);
    if (!fs::exists(file)) {
        Log::Info("No event log at {0}; nothing has left the game there", file.string());
        return 0;
    }
    const engine::EventLog log(file);
    std::fputs(EventTable(log.StoredEvents(), filter).c_str(), stdout);
    return 0;
}

// Every --data names a folder; without one, the player's own data folder.
int Report(int argc, char** argv) {
    std::vector<fs::path> folders;
    fs::path out = "report.html";
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc || (name != "--data" && name != "--out")) return Usage();
        if (name == "--data") folders.emplace_back(argv[i + 1]);
        if (name == "--out") out = argv[i + 1];
    }
    if (folders.empty()) folders.push_back(engine::DefaultDataFolder());
    return report::WriteReport(folders, out) ? 0 : kFailure;
}

// The game beside this command, as both are built.
fs::path GameBesideThisCommand() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "penstroke";
}

int Simulate(const std::map<std::string, std::string>& options) {
    const auto players = options.contains("--players") ? Count(options.at("--players")) : std::nullopt;
    const auto seed = Count(OptionalValue(options, "--seed").value_or("1"));
    const auto jobs = Count(OptionalValue(options, "--jobs").value_or("4"));
    if (!players || !seed || !jobs || *jobs < 1 || !options.contains("--out")) return Usage();
    const report::SimulateOptions simulate{static_cast<int>(*players), options.at("--out"), GameBesideThisCommand(),
                                           static_cast<std::uint64_t>(*seed), static_cast<int>(*jobs)};
    return report::Simulate(simulate) ? 0 : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "fetch-levels") {
        const auto options = ParseOptions(argc, argv, {"--config", "--settings"});
        return options ? FetchLevels(*options) : Usage();
    }
    if (command == "clear-prefs") {
        const auto options = ParseOptions(argc, argv, {"--data"});
        return options ? ClearPrefs(*options) : Usage();
    }
    if (command == "apply-sdk") {
        const auto options = ParseOptions(argc, argv, {"--settings", "--switches"});
        return options ? ApplySdk(*options) : Usage();
    }
    if (command == "events") {
        const auto options = ParseOptions(argc, argv, {"--data", "--service", "--since"});
        return options ? Events(*options) : Usage();
    }
    if (command == "report") return Report(argc, argv);
    if (command == "simulate") {
        const auto options = ParseOptions(argc, argv, {"--players", "--out", "--seed", "--jobs"});
        return options ? Simulate(*options) : Usage();
    }
    return Usage();
}
