/*
 * Gathers the running game's state into one JSON document and writes it as indented text. Small
 * helpers turn the settings, the events and the captured log into JSON; MakeStateDump joins them
 * with the rest, and WriteStateDump serialises the result.
 */
#include "app/StateDump.h"

#include <cmath>

#include "app/GameProbe.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/analytics/CustomKeys.h"
#include "platform/engine/ServiceRegistry.h"

using nlohmann::json;

namespace {

json PrefsJson(const engine::SettingsStore& store) {
    json prefs = json::object();
    for (const auto& entry : store.Entries()) {
        switch (entry.kind) {
            case engine::SettingsStore::Entry::Kind::Integer: prefs[entry.key] = entry.integer; break;
            case engine::SettingsStore::Entry::Kind::Float:
                // JSON has no NaN or infinity; null here keeps the document in memory the same as
                // its text.
                prefs[entry.key] = std::isfinite(entry.real) ? json(entry.real) : json(nullptr);
                break;
            case engine::SettingsStore::Entry::Kind::String: prefs[entry.key] = entry.text; break;
        }
    }
    return prefs;
}

json EventsJson(const engine::EventLog& log) {
    json events = json::array();
    for (const auto& e : log.Events()) {
        // Each inner pair starts with a string, so the list becomes an object, not an array of
        // arrays.
        events.push_back({{"service", e.service}, {"kind", e.kind}, {"name", e.name}, {"params", e.params}});
    }
    return events;
}

json LogJson() {
    json lines = json::array();
    for (const auto& entry : engine::Log::Captured()) {
        lines.push_back({{"level", engine::LogLevelName(entry.level)}, {"text", entry.text}});
    }
    return lines;
}

}  // namespace

nlohmann::ordered_json MakeStateDump(engine::Engine& engine, int64_t frame) {
    const GameProbe& probe = GameProbe::Instance();
    json screens = json::array();
    // The probe's callbacks may be unset: the screens then stay an empty array and the level an
    // empty string, so both members are still present.
    if (probe.activeScreens) {
        for (const auto& s : probe.activeScreens()) screens.push_back(s);
    }
    // ordered_json keeps this order of members, while the plain json objects nested in it sort
    // their keys by name.
    return nlohmann::ordered_json{
        {"frame", frame},
        {"scene", engine.scenes().ActiveSceneName()},
        {"level", probe.currentLevel ? probe.currentLevel() : ""},
        {"screens", screens},
        {"prefs", PrefsJson(engine.prefs())},
        {"events", EventsJson(engine.eventLog())},
        {"custom_keys", engine::Service<engine::CustomKeys>().All()},
        {"log", LogJson()},
    };
}

bool WriteStateDump(const std::filesystem::path& file, engine::Engine& engine, int64_t frame) {
    // Invalid UTF-8 in a stored string must not stop the dump: replace it.
    const std::string text = MakeStateDump(engine, frame).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return engine::WriteFileAtomically(file, text + "\n");
}
