#pragma once
// The level progress reports: an event at every level start and solve, milestone design events, two
// one-off marker events and a progression event for the level funnel. They go to the scene's
// GameReports; without one nothing is reported.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "gameplay/GameReports.h"

class PlayProgress;
class ProgressStore;

class LevelReports {
public:
    // Analytics event parameters: an object of name → integer, text or boolean, in the order they are
    // sent; null stands for no map.
    using EventParameters = nlohmann::ordered_json;

    // The level played and how it went so far.
    struct Play {
        const std::string& levelName;
        int attempts;       // strokes ended on it; reported at its end
        int levelListSecond;  // the remote "level_list_second", named in the progression
    };

    // `sink` is the controller's field the scene fills in; it is read at every report.
    explicit LevelReports(const std::unique_ptr<GameReports>& sink) : sink_(sink) {}

    // Custom keys are logged unless told otherwise.
    void SetCustomKey(const std::string& key, const std::string& value, bool log = true) const;
    void Event(const std::string& key, const EventParameters& parameters = nullptr) const;
    void DesignEvent(const std::string& key, const EventParameters& parameters = nullptr) const;

    // A regular level started or solved, with `solvedBefore` regular levels solved before it.
    void Regular(bool start, int solvedBefore, const Play& play) const;
    // The level in play started or solved: a bonus level with the bonus count, a regular one with the solved
    // count of `progress`.
    void Report(bool start, bool bonus, const Play& play, const PlayProgress& progress, ProgressStore& store) const;
    // A bonus level started or solved, the `bonusNumber`-th earned; the first one ever is marked once.
    void Special(bool start, int bonusNumber, const Play& play, ProgressStore& progress) const;

private:
    void Progression(bool start, const char* mode, const Play& play) const;

    const std::unique_ptr<GameReports>& sink_;
};
