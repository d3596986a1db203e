// The level-list fetch commands of Configuration.
#include <algorithm>
#include <cctype>

#include "gameplay/Configuration.h"
#include "platform/engine/Log.h"

namespace {

using engine::Log;

// The backward search stops at `first`, so text made of spaces alone gives an empty string instead
// of a reversed range, and "  B1 " gives "B1". The lambda takes unsigned char because std::isspace
// is undefined for negative char values.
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
        // A row too short for rowIndex ends the list, while a cell that is present but blank does
        // not. With rowIndex 0 and the rows ["A"], [" "], ["B"], [], ["C"], the ids are "A", ""
        // and "B", and DropEmptyIds later removes the blank one.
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

// The level templates of "Levels".
std::vector<engine::Template> LevelTemplates() {
    std::vector<engine::Template> templates = engine::Resources::LoadAllTemplates("Levels");
    // The folder also holds the bonus groups' document; only level templates can match an id.
    std::erase_if(templates, [](const engine::Template& t) { return t.data.value("kind", "") != "Level"; });
    return templates;
}

// For every id, the place of the first template of the same name, case aside; the others listed by
// position. Places rather than copies: a sheet may name one level a million times.
std::vector<std::size_t> MatchTemplates(const std::vector<SheetLevelData>& ids, const std::vector<engine::Template>& templates) {
    // Names keep the order of `templates`, so a position in one is a position in the other. With
    // templates "B1", "b2" and ids "B2", "X", "b1", the result is 1, 0 and the warning lists "2
    // X". That number counts the ids left after the empty ones are dropped, not the sheet's rows.
    // A repeated id gives a repeated place.
    std::vector<std::string> names;
    for (const engine::Template& t : templates) names.push_back(Lower(t.name));
    std::vector<std::size_t> found;
    std::string missing;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto match = std::find(names.begin(), names.end(), Lower(ids[i].id));
        if (match != names.end()) found.push_back(static_cast<std::size_t>(match - names.begin()));
        else missing += fmt::format("\n{0} {1}", i + 1, ids[i].id);
    }
    if (!missing.empty()) {
        Log::Warning("Missing levels: \n" + missing + "\n\nCheck level ids or add levels to Resources\\Levels!");
    }
    return found;
}

}  // namespace

// Callers tell three poor outcomes apart: `serviceFailed` set, no `levels` without that flag when
// the sheet gave no ids, and an empty `levels` when it gave ids but none matched a template.
Configuration::SheetFetch Configuration::FetchSheet(const GoogleSheetsSettings& settings) const {
    const std::string sheetId = settings.sheetId.empty() ? sheetsAccount.defaultSheetId : settings.sheetId;
    Log::Info("Fetch sheet:" + sheetId + " page: " + settings.page + " range: " + settings.range + "...");
    if (sheetId.empty()) {
        Log::Error("No spreadsheet to fetch: the sheet names no document and no default document is configured");
        return {.templates = {}, .levels = std::nullopt, .serviceFailed = true};
    }
    GoogleSheets sheets(sheetsAccount);
    const auto rows = sheets.GetRange(sheetId, settings.page + "!" + settings.range);
    if (sheets.Failed()) return {.templates = {}, .levels = std::nullopt, .serviceFailed = true};

    std::vector<SheetLevelData> ids = rows ? ReadIds(*rows, settings.rowIndex) : std::vector<SheetLevelData>{};
    DropEmptyIds(ids);
    if (ids.empty()) {
        Log::Warning("No levels in range: " + settings.range + "!");
        return {};
    }
    std::vector<engine::Template> templates = LevelTemplates();
    std::vector<std::size_t> levels = MatchTemplates(ids, templates);
    // The places in `levels` index this very vector, so the two travel together and the templates
    // must not be reordered.
    return {.templates = std::move(templates), .levels = std::move(levels), .serviceFailed = false};
}

std::optional<std::vector<engine::Template>> Configuration::FetchLevels(const GoogleSheetsSettings& settings) const {
    const SheetFetch fetch = FetchSheet(settings);
    // A list that is present but empty passes this test, so a sheet whose ids all lack a template
    // gives an empty vector, not nullopt.
    if (!fetch.levels) return std::nullopt;
    std::vector<engine::Template> levels;
    for (const std::size_t place : *fetch.levels) levels.push_back(fetch.templates[place]);
    return levels;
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
        // The template's own spelling is stored, so a sheet id "b1" that matched the template "B1"
        // is saved as "B1".
        for (const std::size_t place : *fetch.levels) set.levels.push_back(fetch.templates[place].name);
        changed = true;
    }
    // Save runs even after a broken fetch, so sets refreshed before the break reach the file. If
    // the first of three sets succeeds and the second fails, the first is saved and the result is
    // still false. With nothing changed the file is left alone.
    const bool saved = !changed || Save();
    return fetched && saved;
}
