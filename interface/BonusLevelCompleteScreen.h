#pragma once
// The offer of a bonus level: play it free the first time, otherwise unlock it with a rewarded
// advertisement, or skip it; the skip button appears two seconds after every opening.
#include <vector>

#include "interface/UIScreen.h"
#include "platform/engine/Event.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GameManager;
class UIButton;

class BonusLevelCompleteScreen : public UIScreen {
public:
    BonusLevelCompleteScreen();

    engine::Text* levelLabel = nullptr;
    engine::Image* shaded = nullptr;
    UIButton* next = nullptr;     // unlocks with a rewarded advertisement
    UIButton* TryFree = nullptr;  // starts the bonus level; free the first time
    UIButton* lose = nullptr;     // skips it
    GameManager* gameManager = nullptr;

    void Init(GameManager* manager);
    // Shows the group earned last: its first caption and its finished picture.
    void Open() override;

    // true: TryFree while the free try is unused, else next; false: neither.
    void ShowNextButton(bool show);
    // Uses up the free try.
    void CheckFirst();
    // Shows the skip button.
    void LateShow();

private:
    void OnTryFree();
    void OnLose();

    std::vector<engine::Connection> clicks_;
};
