// The level-list fetch commands of Configuration.
#include <algorithm>
#include <cctype>

#include "gameplay/Configuration.h"
#include "platform/engine/Log.h"

namespace {

using engine::Log;

std::string Trim(const std::string& text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), isSpace).base();
    return std::string(first, last);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The id cell of every row, trimmed, up to the first row that has none.
std::vector<SheetLevelData> ReadIds(const GoogleSheets::Rows& rows, int rowIndex) {
    std::vector<SheetLevelData> ids;
    for (const auto& row : rows) {
        if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= row.size()) {
            Log::Error("{0} {1}", row.empty() ? "" : row.front(),
                       fmt::format("Row has no cell at position {0}", rowIndex));
            break;
        }
        ids.push_back({Trim(row[static_cast<std::size_t>(rowIndex)])});
    }
    return ids;
}

void DropEmptyIds(std::vector<SheetLevelData>& ids) {
    const auto empty = std::erase_if(ids, [](const SheetLevelData& level) { return level.id.empty(); });
    if (empty > 0) Log::Info("Fetched list contains {0} empty ids!", empty);
}

// The first template of the same name, case aside, for every id; the others listed by position.
std::vector<engine::Template> MatchTemplates(const std::vector<SheetLevelData>& ids) {
    std::vector<engine::Template> templates = engine::Resources::LoadAllTemplates("Levels");
    // The folder also holds the bonus groups' document; only level templates can match an id.
    std::erase_if(templates, [](const engine::Template& t) { return t.data.value("kind", "") != "Level"; });
    std::vector<engine::Template> found;
    std::string missing;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string id = Lower(ids[i].id);
        const auto match = std::find_if(templates.begin(), templates.end(),
                                        [&](const engine::Template& t) { return Lower(t.name) == id; });
        if (match != templates.end()) found.push_back(*match);
        else missing += fmt::format("\n{0} {1}", i + 1, ids[i].id);
    }
    if (!missing.empty()) {
        Log::Warning("Missing levels: \n" + missing + "\n\nCheck level ids or add levels to Resources\\Levels!");
    }
    return found;
}

}  // namespace

Configuration::SheetFetch Configuration::FetchSheet(const GoogleSheetsSettings& settings) const {
    const std::string sheetId = settings.sheetId.empty() ? sheetsAccount.defaultSheetId : settings.sheetId;
    Log::Info("Fetch sheet:" + sheetId + " page: " + settings.page + " range: " + settings.range + "...");
    if (sheetId.empty()) {
        Log::Error("No spreadsheet to fetch: the sheet names no document and no default document is configured");
        return {.levels = std::nullopt, .serviceFailed = true};
    }
    GoogleSheets sheets(sheetsAccount);
    const auto rows = sheets.GetRange(sheetId, settings.page + "!" + settings.range);
    if (sheets.Failed()) return {.levels = std::nullopt, .serviceFailed = true};

    std::vector<SheetLevelData> ids = rows ? ReadIds(*rows, settings.rowIndex) : std::vector<SheetLevelData>{};
    DropEmptyIds(ids);
    if (ids.empty()) {
        Log::Warning("No levels in range: " + settings.range + "!");
        return {};
    }
    return {.levels = MatchTemplates(ids), .serviceFailed = false};
}

std::optional<std::vector<engine::Template>> Configuration::FetchLevels(const GoogleSheetsSettings& settings) const {
    return FetchSheet(settings).levels;
}

bool Configuration::FetchLevels() {
    bool changed = false;
    bool fetched = true;
    for (LevelSet& set : Levels) {
        SheetFetch fetch = FetchSheet(set.sheet);
        if (fetch.serviceFailed) {
            Log::Error("Fetch of level set {0} failed; it and the sets after it keep their levels", set.id);
            fetched = false;
            break;
        }
        // An empty set would leave nothing to play: keep the old list, as when the sheet has no ids.
        if (!fetch.levels || fetch.levels->empty()) {
            Log::Warning("Level set {0} keeps its {1} levels: its sheet yields no level to play", set.id, set.levels.size());
            continue;
        }
        set.levels.clear();
        for (const engine::Template& level : *fetch.levels) set.levels.push_back(level.name);
        changed = true;
    }
    const bool saved = !changed || Save();
    return fetched && saved;
}
