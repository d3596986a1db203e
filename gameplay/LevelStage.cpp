/*
 * Sets up what a level is played on: camera size, the level object itself and the tutorial hint
 * over it.
 */
#include "gameplay/LevelStage.h"

#include "gameplay/Level.h"
#include "gameplay/Tutorial.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace LevelStage {

namespace {

constexpr float kHintPassSeconds = 1.0f;
constexpr float kHintPauseSeconds = 1.0f;

}  // namespace

void FitCameraToScreen(engine::Camera& camera) {
    const float aspect = camera.aspect();
    engine::Log::Info("Camera aspect: {0}", aspect);
    // The limit 0.5625 is 9 / 16. An aspect of 0.45 gets size 6.25; exactly 0.5625 gets 5.
    camera.orthographicSize = aspect < 0.5625f ? 6.25f : 5.0f;
}

Level* Place(engine::Scene& scene, Level* replaced, const engine::Template& level) {
    // Runs before the new level is built, so the replaced level is gone even when this returns
    // null.
    if (replaced) engine::GameObject::Destroy(&replaced->gameObject());
    engine::GameObject* placed = engine::TemplateFactory::Instantiate(level, scene);
    Level* instance = placed ? placed->GetComponent<Level>() : nullptr;
    if (!instance) {
        engine::Log::Error("GameManager: the template {0} is no level", level.resourcePath);
        return nullptr;
    }
    // Init fills the level's point lists, so it has to run before the caller uses the level.
    instance->Init();
    return instance;
}

void ShowTutorial(Tutorial& tutorial, Level& level) {
    level.SetIsPointsVisible(true);
    tutorial.Show(level.GetPositions(), kHintPassSeconds, kHintPauseSeconds, level.sortTutorialAlongCurve);
}

}  // namespace LevelStage
