#pragma once
// The one writer of the level flow's progress keys (PrefsKeys) in the settings store: counts, positions,
// the remove-ads flag and the one-off markers. Every write is saved at once; a Change keeps the keys of
// one change in one commit. The per-level records are GameData's.
#include "platform/engine/SettingsStore.h"

class ProgressStore {
public:
    ProgressStore() = default;  // the engine's store, looked up at each use: a judging test has no engine
    explicit ProgressStore(engine::SettingsStore& prefs) : prefs_(&prefs) {}

    // A count since installation; one stored below 0 counts from 0, with a warning (and is stored right at
    // its next change).
    int Count(const char* key) const;
    // The stored value as it is (0 when absent).
    int Value(const char* key) const { return Prefs().GetInt(key); }
    bool Flag(const char* key) const { return Value(key) != 0; }

    void Store(const char* key, int value);
    void StoreFlag(const char* key, bool value) { Store(key, value ? 1 : 0); }
    // true only the first time: the presence key is stored then.
    bool MarkOnce(const char* key);

    // The keys written while it lives reach the store in one commit.
    class Change {
    public:
        explicit Change(const ProgressStore& store) : group_(store.Prefs()) {}

    private:
        engine::SettingsStore::WriteGroup group_;
    };

private:
    engine::SettingsStore& Prefs() const;

    engine::SettingsStore* prefs_ = nullptr;
};
