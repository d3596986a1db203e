#pragma once
// The stage levels are played on: the camera framed for the screen, a level template put in place of the
// one in play, and the tutorial shown over a level.
namespace engine {
class Camera;
class Scene;
struct Template;
}  // namespace engine

class Level;
class Tutorial;

namespace LevelStage {

// Screens narrower than 9:16 see more of the world so the figure keeps its margins.
void FitCameraToScreen(engine::Camera& camera);
// Destroys `replaced` and instantiates `level` in `scene`, prepared; null, with an error line, when the
// template is no level.
Level* Place(engine::Scene& scene, Level* replaced, const engine::Template& level);
// The level's points shown and the hint gliding along them.
void ShowTutorial(Tutorial& tutorial, Level& level);

}  // namespace LevelStage
