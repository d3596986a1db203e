#pragma once
// Judges the straight line a stroke draws between two accepted samples, exactly rather than by finer
// sampling: which parts of it lie inside the draw area (the same even-odd ring as Level::PolyCheck) and
// where it first comes within a point's catch radius while inside. The samples at its ends are judged on
// their own, so only what lies strictly between them counts here. Buffers are kept between segments so a
// stroke allocates nothing once it is under way.
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

class SegmentJudge {
public:
    // Cuts the segment at every crossing with an edge of `area`; an empty area has no limit.
    void Judge(engine::Vector2 from, engine::Vector2 to, std::span<const engine::Vector2> area);

    // Some part of the segment between its ends lies outside the area.
    bool LeavesArea() const { return leaves_; }

    // The fraction along the segment (0 at `from`, 1 at `to`) where it first passes within `radius` of
    // `centre` while inside the area, strictly between its ends; none when it does not.
    std::optional<double> FirstReach(engine::Vector2 centre, float radius) const;

private:
    struct Span {
        double from;
        double to;
    };
    void AddCrossings(engine::Vector2 c, engine::Vector2 d);
    void Cut(double t);

    engine::Vector2 from_;
    engine::Vector2 to_;
    bool leaves_ = false;
    std::vector<double> cuts_;
    std::vector<Span> inside_;  // parts of the segment inside the area, in order along it
};
