// The stroke judging: a stroke solves the level when it stayed inside the draw area and, by its end,
// every correct point has been passed within reach by it or an earlier stroke. Each accepted sample is
// judged, and so is the straight line drawn to it from the previous one: a fast finger that jumps between
// far samples is judged by the line the player saw, whatever the frame rate.
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "gameplay/Drawer.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"

void GameManager::AddJudgingHandlers() {
    judging_.push_back(drawer->OnBeginDraw.Connect([this](engine::Vector2 pressed) { BeginStroke(pressed); }));
    judging_.push_back(drawer->OnDraw.Connect([this](engine::Vector2 sample) { JudgeSample(sample); }));
    judging_.push_back(drawer->OnEndDraw.Connect([this](engine::Vector2 end) { JudgeStroke(end); }));
}

void GameManager::BeginStroke(engine::Vector2 pressed) {
    isOutOfDrawArea = false;
    strokeFrom_ = pressed;
    SetIsLevelStarted(true);
}

void GameManager::JudgeSample(engine::Vector2 p) {
    if (!isLevelStarted || !currentLevel) return;
    // World positions are taken once a sample: the area and the points, each with its catch radius.
    const std::span<const engine::Vector2> area = currentLevel->DrawArea();
    unreached_.clear();
    for (Point* point : currentLevel->Points) {
        if (!point->IsChecked()) unreached_.push_back({point, point->WorldPosition(), CatchRadius(*point)});
    }
    JudgeLineTo(p, area);
    if (!area.empty() && !Level::PolyCheck(p, area)) {  // what the level's IsInDrawArea(p) answers
        isOutOfDrawArea = true;
        return;
    }
    for (const Target& target : unreached_) {
        if (target.point->IsChecked()) continue;  // reached on the line to this sample
        const engine::Vector2 at = target.at;
        const float d = std::sqrt((at.x - p.x) * (at.x - p.x) + (at.y - p.y) * (at.y - p.y));
        if (d <= target.radius) Reach(target.point);
    }
}

// The line from the previous sample: it fails the stroke where it leaves the area, and reaches, in the
// order it passes them, the points it comes near while inside.
void GameManager::JudgeLineTo(engine::Vector2 p, std::span<const engine::Vector2> area) {
    const engine::Vector2 from = std::exchange(strokeFrom_, p);
    if (from == p) return;
    segment_.Judge(from, p, area);
    if (segment_.LeavesArea()) isOutOfDrawArea = true;
    reachedAlong_.clear();
    for (const Target& target : unreached_) {
        if (const auto along = segment_.FirstReach(target.at, target.radius)) {
            reachedAlong_.emplace_back(*along, target.point);
        }
    }
    std::stable_sort(reachedAlong_.begin(), reachedAlong_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [along, point] : reachedAlong_) Reach(point);
}

float GameManager::CatchRadius(const Point& point) const {
    return drawRange * currentLevel->CorrectRangeMultiplier() * point.RangeMultiplier();
}

void GameManager::Reach(Point* point) {
    point->SetIsChecked(true);
    OnPointReached.Invoke(point);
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
