#pragma once
// The SDK layer's controllers on one object that lives through every scene: the analytics router and
// the advertising controller, started the way the start-up scene starts them (analytics first, then the
// stored consent handed to ads before they initialise).
namespace engine {
class Scene;
}

namespace scenes {

inline constexpr const char* kSdkObjectName = "SDK";

// Does nothing when the controllers already run (the start-up scene opened again).
void StartSdkControllers(engine::Scene& scene);

}  // namespace scenes
