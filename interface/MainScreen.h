#pragma once
// A plain screen with no logic of its own; its controls are bound in the scene.
#include "interface/UIScreen.h"

class GameManager;

class MainScreen : public UIScreen {
public:
    GameManager* gameManager = nullptr;

    void Init(GameManager* manager) { gameManager = manager; }
    // Shows or hides the screen's object without opening or closing it.
    void Show(bool show);
};
