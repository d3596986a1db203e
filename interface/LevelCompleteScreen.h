#pragma once
// The screen after a solved level: the solved figure, and after a regular level a percentage that counts
// up towards the next bonus level before the next button appears.
#include <memory>
#include <string>

#include "interface/UIScreen.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

class GameManager;
class UIButton;

class LevelCompleteScreen : public UIScreen {
public:
    engine::Text* level = nullptr;
    engine::Text* percent = nullptr;
    engine::Image* shaded = nullptr;
    engine::Image* completeImg = nullptr;  // its fill fraction is the percentage / 100
    UIButton* next = nullptr;
    engine::GameObject* notBonusObj = nullptr;  // shown only after a regular level
    engine::GameObject* CheckMark = nullptr;    // shown while the screen waits for ShowNextButton
    GameManager* gameManager = nullptr;
    float percents = 0.0f;    // 0 to 100: where the count-up ends
    float oldPercent = 0.0f;  // 0 to 100: where it starts
    bool nextButtonShown = false;  // the count-up has finished since the last opening
    bool bonusLevel = false;       // the level solved is a bonus level; the game sets it before ShowNextButton

    // The next button goes on to the next bonus level while a bonus level is played, else to the next level.
    void Init(GameManager* manager);
    void Open() override;

    // `text` when it is not empty, else "Level <number>".
    void SetLevelNumber(int number, const std::string& text);
    void SetImage(std::shared_ptr<const engine::Sprite> shadedSprite,
                  std::shared_ptr<const engine::Sprite> completeSprite);
    // After a regular level, true starts the count-up once per opening (only while the screen is active)
    // and the next button comes at its end; after a bonus level, the next button shows at once.
    void ShowNextButton(bool show);
    // Steps the percentage from `start` by one point every `duration` seconds while below `end`, then
    // shows `end` and the next button.
    engine::Routine UpdateProgress(float start, float end, float duration);

private:
    void ShowProgress(float value);

    engine::RoutineHandle countUp_;
    engine::Connection nextClick_;
};
