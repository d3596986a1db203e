#pragma once
// What the game controller shows and asks of the interface: the screens, the side views, the sounds,
// the interface hit test and the store-review state. The interface implements it over its screens, and
// the game scene hands the controller one; the screens in turn call the controller's public commands.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {
struct Sprite;
}

class GameManager;

class GameView {
public:
    // The sound effects by index: a level solved, every interface button, a failed stroke.
    static constexpr int kLevelSolvedSound = 0;
    static constexpr int kButtonClickSound = 2;
    static constexpr int kFailedStrokeSound = 3;

    // What the game and level-complete screens show of the level opened.
    struct LevelScreens {
        int number = 0;               // the level's number, shown when its caption is empty
        std::string gameCaption;      // the game screen's caption; empty: "Level <number>"
        std::string completeCaption;  // the level-complete screen's caption
        std::shared_ptr<const engine::Sprite> shaded;    // the level-complete screen's picture
        std::shared_ptr<const engine::Sprite> complete;  // the same picture, filled as the percentage counts
    };

    virtual ~GameView() = default;

    // The name of an interface part the scene did not provide, or null.
    virtual const char* MissingReference() const = 0;
    // The controller's commands that only the interface's own elements run.
    struct Commands {
        std::function<void()> previousLevel;  // the debug button: one level back, in memory only
        std::function<void()> screenOpened;   // every screen the interface opens
    };

    // Once, at the controller's start: the review state, the debug elements, the click sound, the
    // screens and the side views, each wired to the controller's commands.
    virtual void Initialize(GameManager& controller, Commands commands) = 0;

    virtual void ShowMainScreen() = 0;
    // Captions and pictures for the level, then the game screen.
    virtual void ShowLevel(const LevelScreens& level) = 0;
    // The game screen's bonus progress bar: `fill` of a group of `levelCount` levels, for the caller to start.
    virtual engine::Routine BonusProgressBar(float fill, int levelCount) = 0;
    // Where the level-complete screen's count-up towards the next bonus level starts and ends, in per cent.
    virtual void SetBonusProgress(float fromPercent, float toPercent) = 0;
    virtual void ShowLevelComplete() = 0;
    // The level-complete screen's next button: after a bonus level at once, else after the count-up.
    virtual void ShowNextButton(bool bonusLevel) = 0;
    virtual void HideNextButton() = 0;
    virtual void ShowBonusOffer() = 0;
    virtual bool IsLevelCompleteOpen() const = 0;
    // The rate screen over what is open, which it remembers.
    virtual void ShowRateScreen() = 0;
    // Reopens what was open before the rate screen; true when the level-complete screen is among it.
    virtual bool CloseRateScreen() = 0;
    // Folds the settings drop-down; it shows unless the rate screen is open.
    virtual void FoldSettings() = 0;

    virtual void ShowHintButton(bool show) = 0;
    // The hint button's video badge: on while the hint costs a rewarded advertisement.
    virtual void SetHintAdRequired(bool required) = 0;
    // The overlay shown while an advertisement is fetched.
    virtual void ShowAdLoader(bool show) = 0;
    virtual void ShowRemoveAdsButton(bool show) = 0;
    virtual void ShowAdNotLoaded(float seconds) = 0;
    virtual void ShowNoConnection(bool show) = 0;

    // An effect by index (the sound constants above).
    virtual void PlaySound(int index) = 0;
    // Whether the topmost interface element at the screen position exists and is no button.
    virtual bool IsOverInterfaceOffButton(engine::Vector2 screenPosition) const = 0;
    // Whether the player has answered the rate prompt (either way).
    virtual bool IsReviewed() const = 0;
};
