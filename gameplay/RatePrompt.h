#pragma once
// The rate prompt at its level positions, over the open screens, and what comes back when it closes.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gameplay/GameView.h"
#include "gameplay/ProgressStore.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class RatePrompt {
public:
    // `host` runs the sequences and must outlive them; `view` and `positions` (the level positions at which
    // the prompt may come) are its fields, read at every use. `showNextButton` puts the level-complete
    // screen's next button back once that screen is open again.
    RatePrompt(engine::Component& host, const std::unique_ptr<GameView>& view, const std::vector<int>& positions,
               ProgressStore& progress, std::function<void()> showNextButton)
        : host_(host), view_(view), positions_(positions), progress_(progress), showNextButton_(std::move(showNextButton)) {}

    // The level at position `level` has opened: the prompt comes a moment later when it is due there.
    void AfterLevel(int level);
    // true: opens the rate screen over the open screens; false: reopens what was open before.
    void Show(bool show);

private:
    engine::Routine PromptAt(int level);
    engine::Routine ShowNextButtonWhenReopened();

    engine::Component& host_;
    const std::unique_ptr<GameView>& view_;
    const std::vector<int>& positions_;
    ProgressStore& progress_;
    std::function<void()> showNextButton_;
    engine::RoutineHandle prompt_;
    engine::RoutineHandle nextButton_;
};
