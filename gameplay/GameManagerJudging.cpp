// The drawer's notifications, handed to the stroke judge while a level is played.
#include "gameplay/Drawer.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"

void GameManager::AddJudgingHandlers() {
    judging_.push_back(drawer->OnBeginDraw.Connect([this](engine::Vector2 pressed) { BeginStroke(pressed); }));
    judging_.push_back(drawer->OnDraw.Connect([this](engine::Vector2 sample) { JudgeSample(sample); }));
    judging_.push_back(drawer->OnEndDraw.Connect([this](engine::Vector2 end) { JudgeStroke(end); }));
}

void GameManager::BeginStroke(engine::Vector2 pressed) {
    judge_.Begin(pressed);
    SetIsLevelStarted(true);
}

void GameManager::JudgeSample(engine::Vector2 p) {
    // Samples outside a started level are dropped; the null test guards the dereference.
    if (isLevelStarted && currentLevel) judge_.Sample(*currentLevel, p, drawRange);
}

void GameManager::Reach(Point* point) {
    point->SetIsChecked(true);
    OnPointReached.Invoke(point);
}

void GameManager::JudgeStroke(engine::Vector2 end) {
    // Comes before the early return and the verdict, since FailStroke asks the judge where the
    // stroke ended.
    judge_.End(end);
    if (!isLevelStarted) return;
    // Counted before CompleteLevel, because SolveLevel stores the number: a level solved on the
    // second stroke records 2.
    ++drawAttempts;
    CompleteLevel(judge_.Solves(currentLevel));
}
