#pragma once
// The screen shown while a level is played: the level caption, the settings drop-down and the bar that
// shows how far the player is through the current bonus group.
#include <string>

#include "interface/UIScreen.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class GameManager;
class SettingsDropdownView;

class GameScreen : public UIScreen {
public:
    engine::Text* level = nullptr;
    SettingsDropdownView* settings = nullptr;
    engine::GameObject* progressbar = nullptr;   // hidden at every opening
    engine::GameObject* progressbar2 = nullptr;  // segment marks of a two-level group
    engine::GameObject* progressbar3 = nullptr;  // segment marks of a three-level group
    engine::Image* BarFilled = nullptr;          // its fill fraction is the progress
    GameManager* gameManager = nullptr;

    void Init(GameManager* manager) { gameManager = manager; }
    // Shows or hides the screen's object without opening or closing it.
    void Show(bool show);
    // Also shows the drop-down folded and hides the progress bar.
    void Open() override;

    // `text` when it is not empty, else "Level <number>".
    void SetLevelNumber(int number, const std::string& text);
    // Shows the bar filled to `count` (0 to 1) a tenth of a second later, with the segment marks of a
    // group of `levelcount` levels (2 or 3; other counts keep the marks as they are). The caller starts
    // it, on an object that outlives this screen's use of it.
    engine::Routine SetProgressBar(float count, int levelcount);
};
