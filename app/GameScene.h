#pragma once
// The game scene: the camera, the stroke capture, the tutorial marker, the confetti, the game controller
// with its data and the interface.
namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kLoaderIndex = 0;
inline constexpr int kGameIndex = 1;

// The template kinds the game scene places.
void RegisterTemplates();
void BuildGame(engine::Scene& scene);

}  // namespace scenes
