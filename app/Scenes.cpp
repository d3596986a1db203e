#include "app/Application.h"
#include "app/GameScene.h"

namespace application {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes::RegisterTemplates();
    scenes.Register(scenes::kLoaderIndex, "Loader", scenes::BuildLoaderStandIn);
    scenes.Register(scenes::kGameIndex, "Game", scenes::BuildGame);
}

}  // namespace application
