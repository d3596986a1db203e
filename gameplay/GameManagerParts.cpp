/*
 * Finds the first absent part by testing in a fixed order, so only one name is returned even when
 * several are missing.
 */
#include "gameplay/GameManagerParts.h"

#include <utility>

#include "platform/engine/Camera.h"

const char* GameManagerParts::Missing() const {
    if (!engine::Camera::main()) return "main camera";
    if (config.Levels.empty() || config.Levels.front().levels.empty()) return "level list";
    if (bonusLevel.bonusLevels.empty()) return "bonus level groups";
    const std::pair<const void*, const char*> references[] = {
        {gameData, "gameData"}, {drawer, "drawer"}, {confetti, "confetti"}, {tutorial, "tutorial"}, {view.get(), "view"},
    };
    for (const auto& [reference, name] : references) {
        if (!reference) return name;
    }
    // Reached only with a non-null view, since the loop returns otherwise.
    return view->MissingReference();
}
