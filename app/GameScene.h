#pragma once
// The two scenes of the build. The game scene holds the camera, the stroke capture, the tutorial marker,
// the confetti, the game controller with its data and the interface; the start-up scene stands in for
// the start-up loader until it is built: it creates the sound manager, starts the music and the SDK
// controllers and opens the game scene at once.
namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kLoaderIndex = 0;
inline constexpr int kGameIndex = 1;

// The template kinds the game scene places.
void RegisterTemplates();
void BuildGame(engine::Scene& scene);
void BuildLoaderStandIn(engine::Scene& scene);

}  // namespace scenes
