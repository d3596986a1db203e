/*
 * Attaches the three answers to their buttons on opening and detaches them on closing, so
 * reopening the prompt does not stack listeners. Each answer names its event and hands it to
 * Answer, then starts its own follow-up if it has one.
 */
#include "interface/RateScreen.h"

#include <utility>

#include "gameplay/GameManager.h"
#include "interface/InAppReview.h"
#include "interface/UIButton.h"

void RateScreen::Open() {
    UIScreen::Open();
    closeClick_ = OnAnswer(close, [this] { Answer("rate_us_skip"); });
    positiveClick_ = OnAnswer(positive, [this] {
        Answer("rate_us_success");
        if (review) review->Review();
    });
    negativeClick_ = OnAnswer(negative, [this] {
        Answer("rate_us_fail");
        if (review) review->EmailToDeveloper();
    });
}

void RateScreen::Close() {
    UIScreen::Close();
    closeClick_.Disconnect();
    positiveClick_.Disconnect();
    negativeClick_.Disconnect();
}

engine::Connection RateScreen::OnAnswer(UIButton* button, std::function<void()> listener) {
    return button ? button->OnClick.Connect(std::move(listener)) : engine::Connection{};
}

// Reported before the screens switch back; the review or mail starts once the switch has been asked for.
void RateScreen::Answer(const std::string& event) {
    // Init must have set gameManager before a button can be tapped: it is used unchecked.
    gameManager->ReportEvent(event);
    gameManager->ReportDesignEvent(event);
    gameManager->ShowRateScreen(false);
}
