// The hint's reveal and the rate prompt at its level positions.
#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

constexpr float kRatePromptDelaySeconds = 0.2f;
constexpr int kReopenFrames = 10;  // a switch with no delay takes one

}  // namespace

void GameManager::ShowPoints() {
    currentLevel->SetIsPointsVisible(true);
    view->ShowHintButton(false);
}

void GameManager::RateLevelOnCompleteClip(int level) {
    StopCoroutine(ratePrompt_);
    ratePrompt_ = StartCoroutine(RatePrompt(level));
}

// Each level position prompts at most once, and never at or below the last one prompted.
engine::Routine GameManager::RatePrompt(int level) {
    if (view->IsReviewed()) co_return;
    if (std::find(reviewLevels.begin(), reviewLevels.end(), level) == reviewLevels.end()) co_return;
    if (progress_.Value(PrefsKeys::LastReviewLevel) >= level) co_return;
    co_await engine::WaitForSeconds(kRatePromptDelaySeconds);
    progress_.Store(PrefsKeys::LastReviewLevel, level);
    ShowRateScreen(true);
}

void GameManager::ShowRateScreen(bool show) {
    if (show) {
        view->ShowRateScreen();
        return;
    }
    if (!view->CloseRateScreen()) return;
    StopCoroutine(nextButtonAfterRate_);
    nextButtonAfterRate_ = StartCoroutine(ShowNextButtonWhenReopened());
}

// The screens come back with the next switch, and reopening the level-complete screen hides its next
// button: it is shown once the screen is open again.
engine::Routine GameManager::ShowNextButtonWhenReopened() {
    for (int frame = 0; frame < kReopenFrames && !view->IsLevelCompleteOpen(); ++frame) co_await engine::NextFrame();
    if (view->IsLevelCompleteOpen()) view->ShowNextButton(itsBonusLevel);
}
