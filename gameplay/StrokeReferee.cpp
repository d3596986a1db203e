/*
 * Passes a drawer's press, samples and end on to the stroke judge, dropping samples and
 * withholding the verdict while the level is not started. The judge calls back into Reach, which
 * sets the checked marks that the verdict at the stroke's end is read from.
 */
#include "gameplay/StrokeReferee.h"

#include "gameplay/Drawer.h"
#include "gameplay/Level.h"
#include "gameplay/Point.h"

void StrokeReferee::Judge(Drawer& drawer, Play play, float drawRange) {
    play_ = std::move(play);
    drawRange_ = drawRange;
    strokes_.push_back(drawer.OnBeginDraw.Connect([this](engine::Vector2 pressed) { Begin(pressed); }));
    strokes_.push_back(drawer.OnDraw.Connect([this](engine::Vector2 sample) { Sample(sample); }));
    strokes_.push_back(drawer.OnEndDraw.Connect([this](engine::Vector2 end) { End(end); }));
}

void StrokeReferee::Begin(engine::Vector2 pressed) {
    judge_.Begin(pressed);
    play_.began();
}

void StrokeReferee::Sample(engine::Vector2 p) {
    Level* level = play_.level();
    if (play_.isLevelStarted() && level) judge_.Sample(*level, p, drawRange_);
}

void StrokeReferee::Reach(Point* point) {
    point->SetIsChecked(true);
    OnPointReached.Invoke(point);
}

void StrokeReferee::End(engine::Vector2 end) {
    judge_.End(end);
    if (!play_.isLevelStarted()) return;
    // Counted before the verdict goes out, so listeners that read Attempts find this stroke
    // included.
    ++attempts_;
    const bool solved = judge_.Solves(play_.level());
    OnLevelJudged.Invoke(solved);
    play_.judged(solved);
}
