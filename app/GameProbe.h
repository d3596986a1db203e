#pragma once
// What the scenario runner and the state dump need to know of the game, filled in by the game
// scene when it is built. Empty members mean that part of the game is not there.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct GameProbe {
    // World positions through the current level's points in solving order.
    std::function<std::optional<std::vector<engine::Vector2>>()> solvePath;
    std::function<std::string()> currentLevel;
    std::function<std::vector<std::string>()> activeScreens;

    // The running engine's probe, kept in its service registry from the first use on, so every engine
    // starts with an empty one.
    static GameProbe& Instance();
};
