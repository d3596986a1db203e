#pragma once
// The game controller's view over the interface: the screen manager with its screens, the side views,
// the sound manager and the store review. It wires the screens and views to the controller's commands
// when the controller starts, and keeps what was open before the rate screen.
#include <vector>

#include "gameplay/GameView.h"
#include "platform/engine/Event.h"

namespace engine {
class GameObject;
}

class AdNotLoadedView;
class InAppReview;
class NoAdsView;
class NoConnectionView;
class RewardedTipView;
class SettingsDropdownView;
class SoundManager;
class UI;
class UIButton;
class UIScreen;

class UIGameView final : public GameView {
public:
    // The interface parts the scene lays out.
    struct Parts {
        UI* ui = nullptr;
        SettingsDropdownView* settingsView = nullptr;
        RewardedTipView* rewardedTipView = nullptr;
        NoAdsView* noAdsView = nullptr;
        AdNotLoadedView* adNotLoaded = nullptr;
        NoConnectionView* noConnectionView = nullptr;
        InAppReview* review = nullptr;
        UIButton* completeLevelButton = nullptr;  // debug: completes the current level
        UIButton* previousLevelButton = nullptr;  // debug: goes back one level
        engine::GameObject* fcmToken = nullptr;   // debug text field
    };

    explicit UIGameView(const Parts& parts) : parts_(parts) {}

    const char* MissingReference() const override;
    void Initialize(GameManager& controller, Commands commands) override;

    void ShowMainScreen() override;
    void ShowLevel(const LevelScreens& level) override;
    engine::Routine BonusProgressBar(float fill, int levelCount) override;
    void SetBonusProgress(float fromPercent, float toPercent) override;
    void ShowLevelComplete() override;
    void ShowNextButton(bool bonusLevel) override;
    void HideNextButton() override;
    void ShowBonusOffer() override;
    bool IsLevelCompleteOpen() const override;
    void ShowRateScreen() override;
    bool CloseRateScreen() override;
    void FoldSettings() override;

    void ShowHintButton(bool show) override;
    void SetHintAdRequired(bool required) override;
    void ShowAdLoader(bool show) override;
    void ShowRemoveAdsButton(bool show) override;
    void ShowAdNotLoaded(float seconds) override;
    void ShowNoConnection(bool show) override;

    void PlaySound(int index) override;
    bool IsOverInterfaceOffButton(engine::Vector2 screenPosition) const override;
    bool IsReviewed() const override;

private:
    void WireDebugElements(GameManager& controller);
    void WireScreens(GameManager& controller);
    void WireViews(GameManager& controller);

    Parts parts_;
    Commands commands_;
    SoundManager* sound_ = nullptr;  // the one sound manager, found at the start
    std::vector<UIScreen*> ratePreviousScreens_;  // open before the rate screen
    std::vector<engine::Connection> wiring_;
};
