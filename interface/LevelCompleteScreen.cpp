#include "interface/LevelCompleteScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "interface/UIButton.h"
#include "interface/ViewHelpers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"

namespace {

// Counting from 40 to 60 takes 20 steps, about 0.6 seconds.
constexpr float kCountUpStep = 0.03f;  // seconds per percentage point

// Bounds from a bonus cadence of 0 or less come out infinite or undefined; they count within 0 to 100.
float Percentage(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 100.0f); }

}  // namespace

void LevelCompleteScreen::Init(GameManager* manager) {
    gameManager = manager;
    if (!next) return;
    nextClick_ = next->OnClick.Connect([this] {
        if (gameManager->itsBonusLevel) {
            gameManager->NextBonusLevel();
        } else {
            gameManager->NextLevel();
        }
        Views::SetShown(next, false);
    });
}

void LevelCompleteScreen::Open() {
    UIScreen::Open();
    ShowNextButton(false);
    Views::SetShown(CheckMark, true);
    Views::SetShown(level, false);
    StopCoroutine(countUp_);  // an opening counts up afresh
    nextButtonShown = false;
}

void LevelCompleteScreen::SetLevelNumber(int number, const std::string& text) {
    if (level) level->text = Views::LevelCaption(number, text);
}

void LevelCompleteScreen::SetImage(std::shared_ptr<const engine::Sprite> shadedSprite,
                                   std::shared_ptr<const engine::Sprite> completeSprite) {
    if (shaded) {
        shaded->sprite = std::move(shadedSprite);
        // The size is taken from the sprite, so the sprite has to be assigned first.
        shaded->SetNativeSize();
    }
    if (completeImg) completeImg->sprite = std::move(completeSprite);
}

void LevelCompleteScreen::ShowNextButton(bool show) {
    if (bonusLevel) {
        Views::SetShown(notBonusObj, false);
        Views::SetShown(next, show);
        Views::SetShown(level, false);
    } else {
        Views::SetShown(notBonusObj, show);
        if (!show) Views::SetShown(next, false);
        // A completion clip that loops notifies on every pass; a count-up under way runs on, or a pass
        // shorter than the count-up would restart it for ever and the next button would never come.
        if (show && !nextButtonShown && !IsRunning(countUp_) && gameObject().activeInHierarchy()) {
            engine::Log::Info("STARTCR");
            countUp_ = StartCoroutine(UpdateProgress(oldPercent, percents, kCountUpStep));
        }
        Views::SetShown(level, show);
    }
    Views::SetShown(CheckMark, false);
}

engine::Routine LevelCompleteScreen::UpdateProgress(float start, float end, float duration) {
    start = Percentage(start);
    end = Percentage(end);
    // From 33.3 to 35 this shows 33.3 and 34.3, then the exact end below. A start at or above the
    // end skips the loop and shows the end at once.
    for (float value = start; value < end; value += 1.0f) {
        ShowProgress(value);
        co_await engine::WaitForSeconds(duration);
    }
    Views::SetShown(next, true);
    ShowProgress(end);
    nextButtonShown = true;
}

void LevelCompleteScreen::ShowProgress(float value) {
    // The text rounds down while the fill keeps the fraction: 66.7 reads "66 %" and fills 0.667.
    if (percent) percent->text = fmt::format("{0} %", static_cast<int>(std::floor(value)));
    if (completeImg) completeImg->fillAmount = value / 100.0f;
}
