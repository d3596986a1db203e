#include "app/Application.h"

namespace application {

// The start-up and game scenes join here as they are built; until then the build has no scene and
// the world stays empty.
void RegisterScenes(engine::SceneManager& /*scenes*/) {}

}  // namespace application
