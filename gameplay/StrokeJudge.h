#pragma once
// Judges strokes against the level in play: a stroke solves the level when it stayed inside the draw area
// and, by its end, every correct point has been passed within reach by it or an earlier stroke. Each
// accepted sample is judged, and so is the straight line drawn to it from the previous one: a fast finger
// that jumps between far samples is judged by the line the player saw, whatever the frame rate.
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "gameplay/SegmentJudge.h"
#include "platform/engine/Math.h"

class Level;
class Point;

class StrokeJudge {
public:
    // `reach` marks a point reached; it is called for every correct point in the order the stroke passes them.
    explicit StrokeJudge(std::function<void(Point*)> reach) : reach_(std::move(reach)) {}

    void Begin(engine::Vector2 pressed);
    // One accepted sample, and the line drawn to it from the stroke's previous one; `drawRange` is the base
    // catch radius in world units.
    void Sample(Level& level, engine::Vector2 p, float drawRange);
    void End(engine::Vector2 end) { strokeEnd_ = end; }
    // The verdict on the stroke just ended; no level is solved by none.
    bool Solves(const Level* level) const;
    // Where the last stroke ended: where a failed stroke may sound.
    engine::Vector2 StrokeEnd() const { return strokeEnd_; }

private:
    void JudgeLineTo(engine::Vector2 p, std::span<const engine::Vector2> area);

    struct Target {
        Point* point;
        engine::Vector2 at;
        float radius;
    };

    std::function<void(Point*)> reach_;
    bool isOutOfDrawArea_ = false;  // the stroke in progress has left the draw area
    engine::Vector2 strokeFrom_;    // where the line drawn next starts: the press, then each accepted sample
    engine::Vector2 strokeEnd_;
    SegmentJudge segment_;
    // Reused from sample to sample, so judging allocates nothing once a stroke is under way.
    std::vector<Target> unreached_;                        // the points not yet reached, where they are
    std::vector<std::pair<double, Point*>> reachedAlong_;  // the points a line reaches, by place along it
};
