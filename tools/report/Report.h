#pragma once
// `penstroke-author report`: the studio's report from the event logs of many players' data folders.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace report {

// Each folder is one player's data folder, or a folder of them (every subfolder a player).
std::vector<std::filesystem::path> PlayerFolders(const std::vector<std::filesystem::path>& folders);

// The figures of the players' logs; unreadable folders are skipped with a warning each.
nlohmann::json ReportData(const std::vector<std::filesystem::path>& playerFolders);

// The charting library the page inlines, as installed from the npm registry; nullopt (with an error
// line saying how to install it) when it is not there.
std::optional<std::string> ChartLibrary();

// Writes the page; false with an error line when the library is missing or the file cannot be written.
bool WriteReport(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& out);

}  // namespace report
