/*
 * Builds the settings by starting from the struct's defaults and overwriting a field when the
 * section supplies an acceptable value.
 */
#include "gameplay/GameSettings.h"

#include <limits>

#include "platform/engine/Log.h"
#include "platform/services/SettingsSection.h"

GameSettings GameSettings::Read(const nlohmann::json& section) {
    // A null section draws no warning here.
    if (!section.is_null() && !section.is_object()) {
        engine::Log::Warning("Setting /game has the wrong type; using the defaults");
    }
    GameSettings settings;
    const engine::SettingsSection read(section, "/game");
    read.ReadBetween("levelToShowBonus", settings.levelToShowBonus, 0, std::numeric_limits<int>::max());
    // Read into a copy so that zero or a negative number never replaces the default 0.5.
    float range = settings.drawRange;
    read.Read("drawRange", range);
    if (range > 0.0f) {
        settings.drawRange = range;
    } else {
        read.Refuse("drawRange", "a positive number of world units");
    }
    read.Read("testInternetConnection", settings.testInternetConnection);
    read.Read("testInternetConnected", settings.testInternetConnected);
    return settings;
}
