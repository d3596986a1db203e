#pragma once
// Listens to the drawer's strokes and judges each against the level in play: it opens a stroke at the
// press, judges every accepted sample while the level is started and hands the verdict of every stroke
// that ends on a started level to the play. It counts the strokes ended on the level.
#include <functional>
#include <vector>

#include "gameplay/StrokeJudge.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class Drawer;
class Level;
class Point;

class StrokeReferee : public engine::Component {
public:
    // What is judged: the level in play (null: none), whether a stroke on it counts, and where a stroke's
    // press and verdict go.
    struct Play {
        std::function<Level*()> level;
        std::function<bool()> isLevelStarted;
        std::function<void()> began;
        std::function<void(bool solved)> judged;
    };

    // Raised with the verdict of every judged stroke, before the play hears it.
    engine::OwnedEvent<StrokeReferee, bool> OnLevelJudged;
    // Raised for every correct point a stroke reaches, in the order the stroke passes them.
    engine::OwnedEvent<StrokeReferee, Point*> OnPointReached;

    // Judges the drawer's strokes for `play` for the rest of this referee's life; `drawRange` is the base
    // catch radius in world units.
    void Judge(Drawer& drawer, Play play, float drawRange);

    // Strokes ended on the current level.
    int Attempts() const { return attempts_; }
    void ResetAttempts() { attempts_ = 0; }
    // Where the last stroke ended: where a failed stroke may sound.
    engine::Vector2 StrokeEnd() const { return judge_.StrokeEnd(); }

private:
    void Begin(engine::Vector2 pressed);
    void Sample(engine::Vector2 p);
    void Reach(Point* point);
    void End(engine::Vector2 end);

    Play play_;
    float drawRange_ = 0.5f;
    int attempts_ = 0;
    StrokeJudge judge_{[this](Point* point) { Reach(point); }};
    std::vector<engine::Connection> strokes_;
};
