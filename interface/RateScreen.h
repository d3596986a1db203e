#pragma once
// The rate prompt: close, positive and negative answers. Each answer is reported, the screens open before
// the prompt come back, and a positive answer starts the store review, a negative one a mail to the
// developer. The buttons have listeners only while the screen is open, one each.
#include <functional>
#include <string>

#include "interface/UIScreen.h"
#include "platform/engine/Event.h"

class GameManager;
class InAppReview;
class UIButton;

class RateScreen : public UIScreen {
public:
    InAppReview* review = nullptr;
    UIButton* close = nullptr;
    UIButton* positive = nullptr;
    UIButton* negative = nullptr;
    GameManager* gameManager = nullptr;

    void Init(GameManager* manager) { gameManager = manager; }
    void Open() override;
    void Close() override;

private:
    static engine::Connection OnAnswer(UIButton* button, std::function<void()> listener);
    void Answer(const std::string& event);

    engine::Connection closeClick_;
    engine::Connection positiveClick_;
    engine::Connection negativeClick_;
};
