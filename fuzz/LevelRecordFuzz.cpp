// A stored level record: read back as the game reads it, saved, and read again unchanged.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"

#include "gameplay/GameData.h"
#include "gameplay/PrefsKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    static const auto engine = fuzzsupport::FreshEngine(fuzzsupport::ShippedSettings());
    engine::SettingsStore& prefs = engine->prefs();
    GameData game(prefs);
    prefs.SetString(PrefsKeys::Level("L1"), fuzzsupport::Text(data, size));
    const GameData::LevelData loaded = game.Load("L1");
    game.Save(loaded);
    const GameData::LevelData again = game.Load("L1");
    const bool sameTime = again.time == loaded.time || (std::isnan(again.time) && std::isnan(loaded.time));
    if (again.id != loaded.id || again.attempts != loaded.attempts || !sameTime || again.completed != loaded.completed) {
        std::abort();  // what the game saved must read back as it was
    }
    return 0;
}
