/*
 * Resets the level screen at each opening, with the settings folded and the progress bar hidden,
 * and later brings the bar back from a delayed routine.
 */
#include "interface/GameScreen.h"

#include "interface/SettingsDropdownView.h"
#include "interface/ViewHelpers.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

namespace {
constexpr float kProgressBarDelay = 0.1f;  // lets the screen switch happen first
}

void GameScreen::Show(bool show) { Views::SetShown(this, show); }

void GameScreen::Open() {
    UIScreen::Open();
    if (settings) {
        settings->Show(true);
        settings->Open(false);
    }
    Views::SetShown(progressbar, false);
}

void GameScreen::SetLevelNumber(int number, const std::string& text) {
    if (level) level->text = Views::LevelCaption(number, text);
}

engine::Routine GameScreen::SetProgressBar(float count, int levelcount) {
    co_await engine::WaitForSeconds(kProgressBarDelay);
    // Filled before the bar is shown, so the previous fraction does not flash up.
    if (BarFilled) BarFilled->fillAmount = count;
    Views::SetShown(progressbar, true);
    // Showing one set of marks hides the other, so a previous group's marks do not linger.
    if (levelcount == 3 || levelcount == 2) {
        Views::SetShown(progressbar2, levelcount == 2);
        Views::SetShown(progressbar3, levelcount == 3);
    }
}
