/*
 * Reads and writes integers in the settings store given at construction, or in the engine's when
 * none was given.
 */
#include "gameplay/ProgressStore.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

engine::SettingsStore& ProgressStore::Prefs() const { return prefs_ ? *prefs_ : engine::Prefs(); }

int ProgressStore::Count(const char* key) const {
    const int stored = Value(key);
    if (stored >= 0) return stored;
    engine::Log::Warning("Stored {0} {1} is below 0; counting from 0", key, stored);
    return 0;
}

void ProgressStore::Store(const char* key, int value) {
    engine::SettingsStore& prefs = Prefs();
    prefs.SetInt(key, value);
    prefs.Save();
}

bool ProgressStore::MarkOnce(const char* key) {
    // Presence alone decides: a key that holds 0 counts as marked too.
    if (Prefs().HasKey(key)) return false;
    Store(key, 1);
    return true;
}
