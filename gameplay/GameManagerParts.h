#pragma once
// What the scene builds for the game controller; all but the reports are needed to play.
#include <memory>

#include "gameplay/BonusLevel.h"
#include "gameplay/Configuration.h"
#include "gameplay/GameReports.h"
#include "gameplay/GameSettings.h"
#include "gameplay/GameView.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class Drawer;
class GameData;
class Tutorial;

struct GameManagerParts {
    Configuration config;
    BonusLevel bonusLevel;  // the bonus level groups
    GameSettings settings;
    GameData* gameData = nullptr;
    std::unique_ptr<GameView> view = nullptr;        // the screens, side views and sounds
    std::unique_ptr<GameReports> reports = nullptr;  // analytics; none: nothing is reported
    Drawer* drawer = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    Tutorial* tutorial = nullptr;

    // The name of the first thing missing to play a level (the scene's main camera too), or null.
    const char* Missing() const;
};
