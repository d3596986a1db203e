#pragma once
// The per-level progress record, kept in the settings store as JSON text under PrefsKeys::Level(id).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SettingsStore.h"

class GameManager;
class Configuration;

class GameData : public engine::Component {
public:
    struct LevelData {
        std::string id;
        int attempts = 0;      // strokes of the play in which the level was last solved
        float time = 0.0f;     // part of the format; the game writes 0
        bool completed = false;
    };

    explicit GameData(engine::SettingsStore& prefs) : prefs_(prefs) {}

    // The stored record of the level, or a fresh one when there is none or it cannot be read (with a warning).
    LevelData Load(const std::string& id) const;
    // Stores the record under the key of data.id and saves the store.
    void Save(const LevelData& data);
    // The level's record marked solved, by a play of `attempts` strokes.
    void SaveSolved(const std::string& id, int attempts);
    // Nothing to set up; kept so the game controller can hand its context to every helper alike.
    void Initialize(GameManager& /*gameManager*/, Configuration& /*config*/) {}

private:
    engine::SettingsStore& prefs_;
};
