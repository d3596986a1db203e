#pragma once
// The game scene's interface laid out for a phone held upright (540 × 960 reference): the screen manager
// with the main, game, level-complete, bonus-offer and rate screens, the ad loader overlay, and the
// popups. Every button is named for what it does ("NextButton", "HintButton", ...) so scenarios can tap it.
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class AdNotLoadedView;
class InAppReview;
class NoAdsView;
class NoConnectionView;
class RewardedTipView;
class SettingsDropdownView;
class UI;
class UIButton;

// Behind the figure: the camera clears to it, and cut-outs of the interface show it.
inline constexpr engine::Color kSceneBackground{0.11f, 0.13f, 0.22f, 1.0f};

struct GameInterface {
    UI* ui = nullptr;
    SettingsDropdownView* settingsView = nullptr;
    RewardedTipView* rewardedTipView = nullptr;
    NoAdsView* noAdsView = nullptr;
    AdNotLoadedView* adNotLoaded = nullptr;
    NoConnectionView* noConnectionView = nullptr;
    UIButton* completeLevelButton = nullptr;  // debug
    UIButton* previousLevelButton = nullptr;  // debug
    engine::GameObject* fcmToken = nullptr;   // debug
};

GameInterface BuildGameInterface(engine::Scene& scene, InAppReview* review);
