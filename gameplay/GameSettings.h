#pragma once
// The game controller's configured values, from the "game" settings section as a scene would configure
// them.
#include <optional>

#include <nlohmann/json.hpp>

struct GameSettings {
    int levelToShowBonus = 0;  // the bonus cadence until the remote value replaces it; 0: no bonus levels
    float drawRange = 0.5f;    // the base catch radius in world units
    bool testInternetConnection = false;  // set: every probe answers testInternetConnected, whatever the network
    bool testInternetConnected = false;

    // What every connection probe answers whatever the network; none: the network's answer.
    std::optional<bool> ProbeAnswer() const {
        return testInternetConnection ? std::optional<bool>(testInternetConnected) : std::nullopt;
    }

    // A bad value keeps its default, with a warning naming the setting.
    static GameSettings Read(const nlohmann::json& section);

    bool operator==(const GameSettings&) const = default;
};
