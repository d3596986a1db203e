/*
 * Puts the game scene together: camera, input, sound and SDK controllers first, then one
 * controller object that carries the game logic, its data and the probe. BuildGame collects the
 * pieces in a GameManagerParts and hands them over in a single Configure call, so whatever the
 * game is to receive that way has to be made before it. The sorting layers that the marker and the
 * confetti refer to by name are registered separately, by RegisterTemplates. The probe binding,
 * added near the end, lets a scenario read the level, the screens and a solving path from the
 * running game.
 */
#include "app/GameScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/CarriedObjects.h"
#include "app/GameInterface.h"
#include "app/GameProbe.h"
#include "app/LevelPreviewOverlay.h"
#include "gameplay/AdsHelper.h"
#include "gameplay/Drawer.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/Tutorial.h"
#include "interface/AnalyticsReports.h"
#include "interface/InAppReview.h"
#include "interface/SoundManager.h"
#include "interface/UI.h"
#include "interface/UIGameView.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SortingLayer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Sprite.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// World layers above the default one, back to front: the level, the stroke, the hint marker, the confetti.
constexpr const char* kLayers[] = {"Level", "Line", "Hint", "Effects"};
// The autoplay's stroke takes a sample at least this often along the way between two points.
constexpr float kSolveStep = 0.25f;

// Fills the probe of the scenario runner and the dump while the game controller lives.
class GameProbeBinding : public engine::Component {
public:
    // Both pointers are set by BuildGame only after AddComponent has returned. The probe's
    // functions use them without a null check, so they must be set before the first probe call.
    GameManager* game = nullptr;
    UI* ui = nullptr;

    // The functions stored here read `game` and `ui` when they are called, not when they are
    // stored, so it does no harm if this runs before BuildGame has set the two fields.
    void Awake() override {
        GameProbe& probe = GameProbe::Instance();
        probe.solvePath = [this] { return SolvePath(); };
        probe.currentLevel = [this] {
            const Level* level = game->CurrentLevel();
            return level ? level->name() : std::string();
        };
        probe.activeScreens = [this] {
            std::vector<std::string> names;
            for (const UIScreen* screen : ui->ActiveScreens()) names.push_back(screen->ClassName());
            return names;
        };
    }
    // The stored functions capture `this`, so they must not outlive the component. Assigning an
    // empty probe drops them, and the scenario runner then takes the empty solvePath as "no level
    // in play".
    void OnDestroy() override { GameProbe::Instance() = {}; }

private:
    // The level's points in order, joined by straight pieces short enough for every point to be passed.
    std::optional<std::vector<Vector2>> SolvePath() const {
        const Level* level = game->CurrentLevel();
        // A finished level gives no path either, so a "solve" after completion fails instead of
        // drawing over the solved figure.
        if (!level || level->IsCompleted() || level->Points.empty()) return std::nullopt;
        std::vector<Vector2> path;
        for (const engine::Vector3 corner : level->GetPositions()) {
            const Vector2 to{corner.x, corner.y};
            if (!path.empty()) {
                // A copy, not a reference: the push_back calls below may move the vector's
                // storage. It is exactly the previous corner, because each round ends by adding
                // its own.
                const Vector2 from = path.back();
                // Rounding up keeps each piece at or below kSolveStep: a distance of 1.1 gives
                // ceil(4.4) = 5 pieces of 0.22, so four samples go in between and the corner
                // itself follows. Two points on the same spot give 0, raised to 1, and add no
                // samples.
                const int pieces = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(from, to) / kSolveStep)));
                for (int k = 1; k < pieces; ++k) path.push_back(Vector2::Lerp(from, to, float(k) / float(pieces)));
            }
            path.push_back(to);
        }
        return path;
    }
};

engine::Camera* MainCamera(engine::Scene& scene) {
    GameObject* object = scene.CreateObject("Main Camera");
    object->transform().localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = kSceneBackground;
    return camera;
}

// Without a "Brush" template the drawer is still returned, with its brush left at the default.
Drawer* StrokeCapture(engine::Scene& scene, engine::Camera* camera) {
    auto* drawer = scene.CreateObject("Drawer")->AddComponent<Drawer>();
    drawer->cam = camera;
    if (auto brush = engine::Resources::LoadTemplate("Brush")) drawer->brush = std::move(*brush);
    return drawer;
}

// The marker and the tutorial are two objects, and the tutorial drives the marker through the
// renderer pointer. The renderer starts disabled, so nothing shows until it is enabled.
Tutorial* TutorialMarker(engine::Scene& scene) {
    GameObject* marker = scene.CreateObject("TutorialMarker");
    auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprites::Load(Tutorial::kMarkerSprite);
    sprite->sortingLayerName = "Hint";
    sprite->SetEnabled(false);
    auto* tutorial = scene.CreateObject("Tutorial")->AddComponent<Tutorial>();
    tutorial->sr = sprite;
    return tutorial;
}

// A burst of paper bits from below the figure, falling back through it.
engine::ParticleSystem* Confetti(engine::Scene& scene) {
    GameObject* object = scene.CreateObject("Confetti");
    object->SetActive(false);  // so it does not play before it is configured
    object->transform().localPosition = {0.0f, -3.2f, 0.0f};
    auto* confetti = object->AddComponent<engine::ParticleSystem>();
    // Needed besides the inactive object: switching the object on at the end would otherwise start
    // the burst at once.
    confetti->playOnAwake = false;
    confetti->burstCount = 90;
    confetti->startLifetime = 2.2f;
    confetti->startSpeedMin = 6.0f;
    confetti->startSpeedMax = 11.0f;
    confetti->startSize = 0.16f;
    confetti->spreadAngle = 70.0f;
    // A bit thrown straight up at 11 slows to a stop after about 1.5 s, some 8 units higher, and
    // falls for the rest of its 2.2 s; one thrown at 6 turns after 0.8 s and 2.4 units.
    confetti->gravity = {0.0f, -7.5f, 0.0f};
    confetti->startColors = {{1.0f, 0.64f, 0.26f}, {0.30f, 0.78f, 0.45f}, {0.38f, 0.66f, 1.0f},
                             {1.0f, 0.42f, 0.55f}, {1.0f, 0.86f, 0.30f}};
    confetti->sortingLayerName = "Effects";
    object->SetActive(true);
    return confetti;
}

// The level sets and the bonus groups; one that cannot be read leaves the controller without it, which
// it names at its start.
void LoadAssets(GameManagerParts& parts) {
    if (auto config = Configuration::Load(Configuration::DefaultFile())) parts.config = std::move(*config);
    if (auto groups = BonusLevel::Load()) parts.bonusLevel = std::move(*groups);
}

}  // namespace

namespace scenes {

// BuildGame does not call this, so it has to have run before the scene is built. The layer names
// must stay equal to the strings given to sortingLayerName above, and their order in kLayers is
// the drawing order.
void RegisterTemplates() {
    LevelTemplate::Register();
    Drawer::RegisterBrushTemplate();
    for (const char* layer : kLayers) engine::SortingLayer::Register(layer);
}

void BuildGame(engine::Scene& scene) {
    engine::Camera* camera = MainCamera(scene);
    scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    CarriedSoundManager(scene);
    const SdkControllers sdk = CarriedControllers(scene);
    auto* adsHelper = scene.CreateObject("AdsHelper")->AddComponent<AdsHelper>();
    adsHelper->ads = sdk.ads;
    adsHelper->analytics = sdk.analytics;

    GameObject* controller = scene.CreateObject("GameManager");
    auto* game = controller->AddComponent<GameManager>();
    GameManagerParts parts;
    // A missing "/game" setting is read as an empty object.
    parts.settings = GameSettings::Read(engine::Setting<nlohmann::json>("/game", nlohmann::json::object()));
    LoadAssets(parts);
    parts.gameData = controller->AddComponent<GameData>(engine::Prefs());
    auto* review = controller->AddComponent<InAppReview>();
    parts.drawer = StrokeCapture(scene, camera);
    parts.tutorial = TutorialMarker(scene);
    parts.confetti = Confetti(scene);
    // Kept in a local because the view is built from it and the probe still needs its `ui` after
    // `parts` has been moved away.
    const UIGameView::Parts interface = BuildGameInterface(scene, review);
    parts.view = std::make_unique<UIGameView>(interface);
    parts.reports = std::make_unique<AnalyticsReports>();
    // `parts` is given up here, so anything added to it further down would never reach the game.
    game->Configure(std::move(parts));
    auto* probe = controller->AddComponent<GameProbeBinding>();
    probe->game = game;
    probe->ui = interface.ui;
    if (engine::Setting<bool>("/debug/levelPreview", false)) controller->AddComponent<LevelPreviewOverlay>()->game = game;
}

}  // namespace scenes
