// The stroke judging: a stroke solves the level when it stayed inside the draw area and, by its end,
// every correct point has been passed within reach by it or an earlier stroke.
#include <cmath>

#include "gameplay/Drawer.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"

void GameManager::AddJudgingHandlers() {
    judging_.push_back(drawer->OnBeginDraw.Connect([this](engine::Vector2) { BeginStroke(); }));
    judging_.push_back(drawer->OnDraw.Connect([this](engine::Vector2 sample) { JudgeSample(sample); }));
    judging_.push_back(drawer->OnEndDraw.Connect([this](engine::Vector2 end) { JudgeStroke(end); }));
}

void GameManager::BeginStroke() {
    isOutOfDrawArea = false;
    SetIsLevelStarted(true);
}

void GameManager::JudgeSample(engine::Vector2 p) {
    if (!isLevelStarted || !currentLevel) return;
    if (!currentLevel->IsInDrawArea(p)) {
        isOutOfDrawArea = true;
        return;
    }
    for (Point* point : currentLevel->Points) {
        if (point->IsChecked()) continue;
        const engine::Vector2 at = point->WorldPosition();
        const float d = std::sqrt((at.x - p.x) * (at.x - p.x) + (at.y - p.y) * (at.y - p.y));
        if (d <= drawRange * currentLevel->CorrectRangeMultiplier() * point->RangeMultiplier()) point->SetIsChecked(true);
    }
}

void GameManager::JudgeStroke(engine::Vector2 end) {
    strokeEnd_ = end;
    if (!isLevelStarted) return;
    ++drawAttempts;
    CompleteLevel(StrokeSolvesLevel());
}

bool GameManager::StrokeSolvesLevel() const {
    if (!currentLevel || isOutOfDrawArea) return false;
    const bool optionalCount = currentLevel->IsPointsVisible();
    for (const Point* point : currentLevel->Points) {
        if (!point->IsChecked() && (optionalCount || !point->IsOptional())) return false;
    }
    for (const Point* point : currentLevel->WrongPoints) {
        if (point->IsChecked()) return false;
    }
    return true;
}
