/*
 * Assembles the start-up scene: camera, input, sound and SDK controllers, and a Loader wired to
 * the play button and the two switches of the start view. The Loader's object stays inactive while
 * BuildLoader and StartView fill in its fields and is switched on as the last step, so new wiring
 * belongs before that. Clicks on the two links go straight back to the loader. Journal keeps a
 * single event journal on the analytics controller, however often the scene is built.
 */
#include "app/LoaderScene.h"

#include "app/CarriedObjects.h"
#include "app/GameInterface.h"
#include "app/InterfaceBuilder.h"
#include "app/Palette.h"
#include "interface/Loader.h"
#include "interface/StartEventJournal.h"
#include "interface/UIButton.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "sdk/analytics/AnalyticsController.h"

using engine::Color;
using engine::GameObject;

namespace {

// An empty face gives a plain rectangle and kClear makes it transparent, so only the muted caption
// is seen.
const layout::ButtonStyle kLinkButton{"", palette::kClear, 22, palette::kMuted};
constexpr Color kSwitchBox{1.0f, 1.0f, 1.0f, 0.16f};

// Leaves orthographicSize at its default, unlike the game scene's camera: the title, picture and
// controls all hang under a canvas.
void Camera(engine::Scene& scene) {
    GameObject* object = scene.CreateObject("Main Camera");
    object->transform().localPosition = {0.0f, 0.0f, -10.0f};
    object->AddComponent<engine::Camera>()->backgroundColor = kSceneBackground;
}

// A figure of the game drawn with dots and strokes: the title's picture.
void Emblem(InterfaceBuilder& build, GameObject* parent) {
    GameObject* emblem = build.Rect(parent, "Emblem", {layout::kCentre, {0, 80}, {300, 260}});
    const engine::Vector2 corners[] = {{0, 100}, {-120, -90}, {120, -90}};
    for (int i = 0; i < 3; ++i) {
        const engine::Vector2 from = corners[i];
        // The modulo closes the triangle: the third side runs from corner 2 back to corner 0.
        const engine::Vector2 to = corners[(i + 1) % 3];
        // k stops short of both ends because the corners get their own larger dots. On the first
        // side, from (0, 100) to (-120, -90), k = 4 puts a dot at (-60, 5). Neighbouring dots are
        // at least 28 units apart, so a stroke dot of radius 7 stays clear of a corner of radius
        // 20.
        for (int k = 1; k < 8; ++k) {
            const engine::Vector2 at = from + (to - from) * (static_cast<float>(k) / 8.0f);
            build.Image(emblem, "EmblemStroke", {layout::kCentre, at, {14, 14}}, palette::kWarm.WithAlpha(0.8f), "Round");
        }
    }
    for (const engine::Vector2 corner : corners) {
        build.Image(emblem, "EmblemPoint", {layout::kCentre, corner, {40, 40}}, palette::kInk, "Round");
    }
}

// Phone layout, 540 × 960: the title and its picture above, the play button, the two first-run switches
// under it and the two links at the foot.
void StartView(engine::Scene& scene, Loader& loader) {
    InterfaceBuilder build(scene);
    GameObject* canvas = build.Canvas("StartView", 0);
    Emblem(build, canvas);
    build.Text(canvas, "Title", "Penstroke", {layout::kTop, {0, -150}, {480, 96}}, 76, palette::kInk, true);
    build.Text(canvas, "Tagline", "One stroke through every point", {layout::kTop, {0, -228}, {480, 40}}, 26,
               palette::kMuted);
    // The rows are placed by their centres, so their heights decide the gaps: from the bottom edge
    // the links span 28 to 84, the switches 118 to 174 and 186 to 242, and the button 275 to 385.
    // On the 960 reference the emblem begins at 430.
    loader.play = build.Button(canvas, "PlayButton", "Play", {layout::kBottom, {0, 330}, {320, 110}}, palette::kGoButton);
    loader.terms = build.Toggle(canvas, "TermsToggle", "I accept the terms of use and the privacy policy",
                                {layout::kBottom, {0, 214}, {460, 56}}, kSwitchBox, palette::kGo, 22);
    loader.consent = build.Toggle(canvas, "ConsentToggle", "Show me ads that fit my interests",
                                  {layout::kBottom, {0, 146}, {460, 56}}, kSwitchBox, palette::kGo, 22);
    // This local is the link button; loader.terms is the switch made above.
    UIButton* terms = build.Button(canvas, "TermsButton", "Terms of use", {layout::kBottom, {-120, 56}, {220, 56}},
                                   kLinkButton);
    UIButton* policy = build.Button(canvas, "PolicyButton", "Privacy policy", {layout::kBottom, {120, 56}, {220, 56}},
                                    kLinkButton);
    // Both listeners hold the loader by reference, so they may only fire while it exists.
    terms->OnClick.AddAuthoredListener([&loader] { loader.Terms(); });
    policy->OnClick.AddAuthoredListener([&loader] { loader.PrivacyPolicy(); });
}

// Open runs only for a journal made here; one found on the controller is returned as it is, so
// building the scene again does not open it twice.
StartEventJournal* Journal(SDK::Analytics::AnalyticsController& router) {
    if (auto* journal = router.GetComponent<StartEventJournal>()) return journal;
    auto* journal = router.gameObject().AddComponent<StartEventJournal>();
    journal->Open(router);
    return journal;
}

}  // namespace

namespace scenes {

void BuildLoader(engine::Scene& scene) {
    Camera(scene);
    scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    CarriedSoundManager(scene);
    const SdkControllers sdk = CarriedControllers(scene);
    GameObject* object = scene.CreateObject("Loader");
    object->SetActive(false);  // so it wakes up configured
    auto* loader = object->AddComponent<Loader>();
    // If the configuration cannot be loaded, the loader keeps its default one and the scene is
    // built all the same.
    if (auto config = Configuration::Load(Configuration::DefaultFile())) loader->config = std::move(*config);
    loader->analytics = sdk.analytics;
    // Dereferenced without a check, so the carried controllers must include an analytics
    // controller.
    loader->journal = Journal(*sdk.analytics);
    loader->ads = sdk.ads;
    loader->iap = sdk.iap;
    StartView(scene, *loader);
    object->SetActive(true);
}

}  // namespace scenes
