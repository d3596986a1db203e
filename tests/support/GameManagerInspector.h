#pragma once
// The tests' look into the game controller's play state, which nothing else of the game reads, and the
// one setting the connection tests change in play.
#include <vector>

#include "gameplay/GameManager.h"

struct GameManagerInspector {
    static int LevelToShowBonus(const GameManager& game) { return game.parts_.settings.levelToShowBonus; }
    static float DrawRange(const GameManager& game) { return game.parts_.settings.drawRange; }
    static int LevelListSecond(const GameManager& game) { return game.level_list_second; }
    static const std::vector<int>& ReviewLevels(const GameManager& game) { return game.reviewLevels; }
    static int LastBonusLevel(const GameManager& game) { return game.progress_.LastBonusLevel(); }
    static void RequireInternet(GameManager& game, bool required) { game.parts_.config.InternetRequired = required; }
};
