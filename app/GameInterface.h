#pragma once
// The game scene's interface laid out for a phone held upright (540 × 960 reference): the screen manager
// with the main, game, level-complete, bonus-offer and rate screens, the ad loader overlay, and the
// popups. Every button is named for what it does ("NextButton", "HintButton", ...) so scenarios can tap it.
#include "interface/UIGameView.h"
#include "platform/engine/Math.h"

namespace engine {
class Scene;
}  // namespace engine

class InAppReview;

// Behind the figure: the camera clears to it, and cut-outs of the interface show it.
inline constexpr engine::Color kSceneBackground{0.11f, 0.13f, 0.22f, 1.0f};

// The rate screen answers through `review`, which the parts carry too.
UIGameView::Parts BuildGameInterface(engine::Scene& scene, InAppReview* review);
