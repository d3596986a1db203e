// The level progress reports: an event at every level start and solve, milestone design events, two
// one-off marker events and a progression event for the level funnel.
#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Saturating.h"

void GameManager::SetCustomKey(const std::string& key, const std::string& value, bool log) {
    if (reports) reports->SetCustomKey(key, value, log);
}

void GameManager::ReportEvent(const std::string& key, const EventParameters& parameters) {
    if (reports) reports->ReportEvent(key, parameters);
}

void GameManager::ReportDesignEvent(const std::string& key, const EventParameters& parameters) {
    if (reports) reports->ReportDesignEvent(key, parameters);
}

// At the solve it runs before the solved count grows, so n + 1 is always the level's number.
void GameManager::LevelStatusReport(bool start) {
    const int n = completedLevels;
    const int number = engine::SaturatingAdd(n, 1);
    EventParameters parameters = {{"level_number", number}, {"level_name", currentLevel->name()}};
    if (!start) parameters["attempts"] = drawAttempts;
    const std::string key = start ? "level_start" : "level_end";
    ReportEvent(key, parameters);
    if (start && n == 14) ReportEvent("cpi_level_end_light");
    if (start && n == 19) ReportEvent("cpi_level_end_loyalty");
    // Every level up to the 15th, then every tenth solve up to the 90th.
    if (number <= 90 && (n <= 14 || number % 10 == 0) && (number <= 19 || !start)) {
        ReportDesignEvent(fmt::format("{0}_one_{1}", key, number));
    }
    ReportProgression(start, "level_mode_regular");
}

void GameManager::SpecialLevelStatusReport(bool start) {
    EventParameters parameters = {{"level_number", lastBonusLevel}, {"level_name", currentLevel->name()}};
    if (!start) parameters["attempts"] = drawAttempts;
    ReportEvent(start ? "special_level_start" : "special_level_end", parameters);
    if (progress_.MarkOnce(PrefsKeys::Earnup)) ReportEvent("cpi_special_start_earnup");
    ReportProgression(start, "level_mode_special");
}

void GameManager::ReportProgression(bool start, const char* mode) {
    if (!reports) return;
    reports->ReportProgressionEvent(start ? SDK::Analytics::ProgressionStatus::Start
                                          : SDK::Analytics::ProgressionStatus::Complete,
                                    fmt::format("number_list_{0}", level_list_second), mode, currentLevel->name());
}
