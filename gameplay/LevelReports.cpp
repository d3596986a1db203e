/*
 * Turns level starts and solves into analytics calls on the sink. Report picks Regular or Special
 * by the bonus flag; either one builds its event parameters, sends its events through Event and
 * ends with a Progression call. The sink pointer is tested at each send, so sends are skipped
 * while none is set.
 */
#include "gameplay/LevelReports.h"

#include <fmt/format.h>

#include "gameplay/PlayProgress.h"
#include "gameplay/PrefsKeys.h"
#include "gameplay/ProgressStore.h"
#include "platform/engine/Saturating.h"

void LevelReports::SetCustomKey(const std::string& key, const std::string& value, bool log) const {
    if (sink_) sink_->SetCustomKey(key, value, log);
}

void LevelReports::Event(const std::string& key, const EventParameters& parameters) const {
    if (sink_) sink_->ReportEvent(key, parameters);
}

void LevelReports::DesignEvent(const std::string& key, const EventParameters& parameters) const {
    if (sink_) sink_->ReportDesignEvent(key, parameters);
}

// At the solve it runs before the solved count grows, so n + 1 is always the level's number.
void LevelReports::Regular(bool start, int solvedBefore, const Play& play) const {
    const int n = solvedBefore;
    // Saturating, so a solved count at the integer maximum stays there instead of overflowing.
    const int number = engine::SaturatingAdd(n, 1);
    EventParameters parameters = {{"level_number", number}, {"level_name", play.levelName}};
    if (!start) parameters["attempts"] = play.attempts;
    const std::string key = start ? "level_start" : "level_end";
    Event(key, parameters);
    // Both markers go out at a start: with 14 levels solved the 15th is starting, with 19 solved
    // the 20th.
    if (start && n == 14) Event("cpi_level_end_light");
    if (start && n == 19) Event("cpi_level_end_loyalty");
    // Every level up to the 15th, then every tenth solve up to the 90th.
    if (number <= 90 && (n <= 14 || number % 10 == 0) && (number <= 19 || !start)) {
        // Traced: levels 1 to 15 send both start and end; 16 to 19 send neither; 20, 30 and so on
        // to 90 send the end alone, because starts are cut off after number 19.
        DesignEvent(fmt::format("{0}_one_{1}", key, number));
    }
    Progression(start, "level_mode_regular", play);
}

void LevelReports::Special(bool start, int bonusNumber, const Play& play, ProgressStore& progress) const {
    EventParameters parameters = {{"level_number", bonusNumber}, {"level_name", play.levelName}};
    if (!start) parameters["attempts"] = play.attempts;
    Event(start ? "special_level_start" : "special_level_end", parameters);
    if (progress.MarkOnce(PrefsKeys::Earnup)) Event("cpi_special_start_earnup");
    Progression(start, "level_mode_special", play);
}

void LevelReports::Progression(bool start, const char* mode, const Play& play) const {
    // Tested here because this method calls the sink directly rather than through Event.
    if (!sink_) return;
    sink_->ReportProgressionEvent(start ? SDK::Analytics::ProgressionStatus::Start
                                        : SDK::Analytics::ProgressionStatus::Complete,
                                  fmt::format("number_list_{0}", play.levelListSecond), mode, play.levelName);
}

void LevelReports::Report(bool start, bool bonus, const Play& play, const PlayProgress& progress, ProgressStore& store) const {
    if (bonus) {
        Special(start, progress.LastBonusLevel(), play, store);
    } else {
        // Passes the count as it stands; Regular adds the one that makes it a level number.
        Regular(start, progress.CompletedLevels(), play);
    }
}
