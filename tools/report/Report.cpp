/*
 * Turns a list of folders into one HTML page. WriteReport loads the charting library, expands the
 * folders into player folders, has ReportData tally each log into a shared StudioReport, and
 * writes the rendered page. A folder that cannot be read is logged and listed as skipped, and the
 * rest of the report goes on.
 */
#include "tools/report/Report.h"

#include <algorithm>

#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "tools/report/ReportPage.h"
#include "tools/report/StudioReport.h"

namespace report {

namespace fs = std::filesystem;
using engine::Log;

std::vector<fs::path> PlayerFolders(const std::vector<fs::path>& folders) {
    std::vector<fs::path> players;
    for (const fs::path& folder : folders) {
        std::error_code error;
        std::vector<fs::path> inside;
        // A folder with its own database is one player; otherwise its direct subfolders are taken
        // as players, without going deeper.
        if (!fs::exists(engine::SettingsDatabase(folder), error) && fs::is_directory(folder, error)) {
            for (const auto& entry : fs::directory_iterator(folder, error)) {
                if (entry.is_directory(error)) inside.push_back(entry.path());
            }
        }
        // Directory iteration has no fixed order, so sorting keeps the player order repeatable.
        std::sort(inside.begin(), inside.end());
        if (inside.empty()) inside.push_back(folder);  // one player's folder, or nothing to read there
        players.insert(players.end(), inside.begin(), inside.end());
    }
    return players;
}

nlohmann::json ReportData(const std::vector<fs::path>& playerFolders) {
    StudioReport report;
    for (const fs::path& folder : playerFolders) {
        // Each folder gets a fresh tally, merged only after its whole log was read; a log that
        // fails half-way therefore leaves nothing in the totals.
        PlayerTally player;
        const FolderRead read = ReadEventLog(folder, [&player](const LoggedEvent& event) { player.Add(event); });
        if (read.outcome != FolderOutcome::Read) {
            Log::Warning("Report: skipped {0}: {1}", folder.string(), read.reason);
            report.Skip(folder, read);
            continue;
        }
        // Closes the last run, which would otherwise be missing from the sessions.
        player.Finish();
        report.Add(player);
        report.CountEvents(read.events);
    }
    return report.Data();
}

std::optional<std::string> ChartLibrary() {
    const fs::path file = PENSTROKE_CHART_LIBRARY;
    auto text = engine::ReadTextFile(file);
    if (!text) {
        Log::Error("The charting library is not installed ({0}); `npm ci` in tools/report installs it (scripts/setup does)",
                   file.string());
    }
    return text;
}

bool WriteReport(const std::vector<fs::path>& folders, const fs::path& out) {
    // Loaded first, so a missing library ends the command before any log is read.
    const auto library = ChartLibrary();
    if (!library) return false;
    const nlohmann::json data = ReportData(PlayerFolders(folders));
    if (!engine::WriteFileAtomically(out, ReportPage(data, *library))) return false;
    Log::Info("Report: {0} players, {1} events, {2} folders skipped; written to {3}", data["players"].get<long long>(),
              data["events"].get<long long>(), data["skipped"].size(), out.string());
    return true;
}

}  // namespace report
