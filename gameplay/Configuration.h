#pragma once
// The game's authored configuration (resources/Configuration.json): the level sets, the debug and
// internet switches, the legal, store and contact addresses. It also carries the authoring commands that
// refresh the level lists from the online spreadsheet and clear the settings store.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/GoogleSheets.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"

// Where a level list is kept online.
struct GoogleSheetsSettings {
    std::string sheetId;  // the document; empty stands for the configured default document
    std::string page = "New lvls (04.05)";
    std::string range = "A2:G";  // skips the header row
    int rowIndex = 0;            // position of the level id within each row of the range
};

// One level id read from a sheet.
struct SheetLevelData {
    std::string id;
};

struct LevelSet {
    std::string id;
    GoogleSheetsSettings sheet;
    std::vector<std::string> levels;  // level ids in play order, each a template in the resource folder "Levels"
};

class Configuration {
public:
    int GameDataVersion = 0;
    bool InternetRequired = false;  // overwritten in play from the remote values, never written back
    bool DebugUI = false;
    std::string WebSite;  // scheme and host of the product's web site
    std::string TermsUrl;   // absent from the file: WebSite + "/terms-of-use"
    std::string PolicyUrl;  // absent from the file: WebSite + "/privacy-policy"
    std::string AndroidStoreUrl;
    std::string IosStoreUrl;
    std::string DeveloperEmail;
    std::vector<LevelSet> Levels;  // the game plays the first set
    GoogleSheetsSettings googleSheetsSettings;

    // Deployment settings of the spreadsheet service for the fetch commands; never part of the asset.
    GoogleSheetsAccount sheetsAccount;

    // nullopt with an error line naming the member when the document is not a configuration.
    static std::optional<Configuration> FromJson(const nlohmann::json& document);
    nlohmann::ordered_json ToJson() const;

    // Reads the file, which Save() then writes back; nullopt with an error line when it cannot be used.
    static std::optional<Configuration> Load(const std::filesystem::path& file);
    // Configuration.json in the resources root.
    static std::filesystem::path DefaultFile();
    const std::filesystem::path& File() const { return file_; }

    // Authoring command: refreshes every set's levels from its sheet, in order, and saves the file.
    // A service failure ends the fetch at that set; sets fetched before keep their new lists. A set whose
    // sheet yields no level, or none with a template, keeps its old list. False when the fetch or the save failed.
    bool FetchLevels();
    // Reads one sheet and resolves its ids to the level templates of "Levels", in sheet order.
    // nullopt when the sheet yields no level or the service failed.
    std::optional<std::vector<engine::Template>> FetchLevels(const GoogleSheetsSettings& settings) const;
    // Authoring command: deletes every key of the settings store.
    static void ClearPrefs(engine::SettingsStore& prefs);
    // Authoring command: writes the asset to its file, atomically. False with an error line on failure.
    bool Save() const;

private:
    std::filesystem::path file_;

    struct SheetFetch {
        std::vector<engine::Template> templates;           // what the sheet's ids were matched against
        std::optional<std::vector<std::size_t>> levels;    // each matched id's template, by its place in `templates`
        bool serviceFailed = false;
    };
    SheetFetch FetchSheet(const GoogleSheetsSettings& settings) const;
};
