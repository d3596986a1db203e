#include "gameplay/RatePrompt.h"

#include <algorithm>

#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"

namespace {

constexpr float kRatePromptDelaySeconds = 0.2f;
constexpr int kReopenFrames = 10;  // a switch with no delay takes one

}  // namespace

void RatePrompt::AfterLevel(int level) {
    host_.StopCoroutine(prompt_);
    prompt_ = host_.StartCoroutine(PromptAt(level));
}

// Each level position prompts at most once, and never at or below the last one prompted.
engine::Routine RatePrompt::PromptAt(int level) {
    if (view_->IsReviewed()) co_return;
    if (std::find(positions_.begin(), positions_.end(), level) == positions_.end()) co_return;
    if (progress_.Value(PrefsKeys::LastReviewLevel) >= level) co_return;
    co_await engine::WaitForSeconds(kRatePromptDelaySeconds);
    progress_.Store(PrefsKeys::LastReviewLevel, level);
    Show(true);
}

void RatePrompt::Show(bool show) {
    if (show) {
        view_->ShowRateScreen();
        return;
    }
    if (!view_->CloseRateScreen()) return;
    host_.StopCoroutine(nextButton_);
    nextButton_ = host_.StartCoroutine(ShowNextButtonWhenReopened());
}

// The screens come back with the next switch, and reopening the level-complete screen hides its next
// button: it is shown once the screen is open again.
engine::Routine RatePrompt::ShowNextButtonWhenReopened() {
    for (int frame = 0; frame < kReopenFrames && !view_->IsLevelCompleteOpen(); ++frame) co_await engine::NextFrame();
    if (view_->IsLevelCompleteOpen()) showNextButton_();
}
