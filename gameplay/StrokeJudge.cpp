#include "gameplay/StrokeJudge.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Level.h"

void StrokeJudge::Begin(engine::Vector2 pressed) {
    isOutOfDrawArea_ = false;
    strokeFrom_ = pressed;
}

void StrokeJudge::Sample(Level& level, engine::Vector2 p, float drawRange) {
    // World positions are taken once a sample: the area and the points, each with its catch radius.
    const std::span<const engine::Vector2> area = level.DrawArea();
    const float levelRange = drawRange * level.CorrectRangeMultiplier();
    unreached_.clear();
    for (Point* point : level.Points) {
        if (!point->IsChecked()) unreached_.push_back({point, point->WorldPosition(), levelRange * point->RangeMultiplier()});
    }
    JudgeLineTo(p, area);
    if (!area.empty() && !Level::PolyCheck(p, area)) {  // what the level's IsInDrawArea(p) answers
        isOutOfDrawArea_ = true;
        return;
    }
    for (const Target& target : unreached_) {
        if (target.point->IsChecked()) continue;  // reached on the line to this sample
        const engine::Vector2 at = target.at;
        const float d = std::sqrt((at.x - p.x) * (at.x - p.x) + (at.y - p.y) * (at.y - p.y));
        if (d <= target.radius) reach_(target.point);
    }
}

// The line from the previous sample: it fails the stroke where it leaves the area, and reaches, in the
// order it passes them, the points it comes near while inside.
void StrokeJudge::JudgeLineTo(engine::Vector2 p, std::span<const engine::Vector2> area) {
    const engine::Vector2 from = std::exchange(strokeFrom_, p);
    if (from == p) return;
    segment_.Judge(from, p, area);
    if (segment_.LeavesArea()) isOutOfDrawArea_ = true;
    reachedAlong_.clear();
    for (const Target& target : unreached_) {
        if (const auto along = segment_.FirstReach(target.at, target.radius)) {
            reachedAlong_.emplace_back(*along, target.point);
        }
    }
    std::stable_sort(reachedAlong_.begin(), reachedAlong_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [along, point] : reachedAlong_) reach_(point);
}

bool StrokeJudge::Solves(const Level* level) const {
    if (!level || isOutOfDrawArea_) return false;
    const bool optionalCount = level->IsPointsVisible();
    for (const Point* point : level->Points) {
        if (!point->IsChecked() && (optionalCount || !point->IsOptional())) return false;
    }
    for (const Point* point : level->WrongPoints) {
        if (point->IsChecked()) return false;
    }
    return true;
}
