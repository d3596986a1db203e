/*
 * Registers the templates, then enters the loader and game builders in the scene manager under
 * their indices.
 */
#include "app/Application.h"
#include "app/GameScene.h"
#include "app/LoaderScene.h"

namespace application {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes::RegisterTemplates();
    scenes.Register(scenes::kLoaderIndex, "Loader", scenes::BuildLoader);
    scenes.Register(scenes::kGameIndex, "Game", scenes::BuildGame);
}

}  // namespace application
