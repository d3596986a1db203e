// The controller's configured values from the "game" settings section, as a scene would configure them.
#include <limits>

#include "gameplay/GameManager.h"
#include "platform/services/SettingsSection.h"

// A bad value keeps the field's default, with a warning naming the setting.
void GameManager::ReadSettings(const nlohmann::json& section) {
    if (!section.is_null() && !section.is_object()) {
        engine::Log::Warning("Setting /game has the wrong type; using the defaults");
    }
    const engine::SettingsSection read(section, "/game");
    read.ReadBetween("levelToShowBonus", levelToShowBonus, 0, std::numeric_limits<int>::max());
    float range = drawRange;
    read.Read("drawRange", range);
    if (range > 0.0f) {
        drawRange = range;
    } else {
        read.Refuse("drawRange", "a positive number of world units");
    }
    read.Read("testInternetConnection", testInternetConnection);
    read.Read("testInternetConnected", testInternetConnected);
}
