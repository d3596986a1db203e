#pragma once
// Turns the primary pointer into strokes: each press starts a new line copied from the brush, each held
// frame appends the pointer's world position (unless it repeats the last sample), and the release appends
// where the pointer lifted and ends the stroke. It judges nothing; it raises OnBeginDraw, OnDraw and OnEndDraw with the positions drawn and keeps
// every line until Clear.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"

namespace engine {
class Camera;
class LineRenderer;
}  // namespace engine

class Drawer : public engine::Component {
public:
    // 1e-5 squared in single precision; a sample closer than that to the last one is a repeat.
    static constexpr float kRepeatDistanceSquared = 9.99999944e-11f;
    static_assert(kRepeatDistanceSquared == 1e-5f * 1e-5f);
    // A line holding fewer positions than this has taken fewer than two samples.
    static constexpr int kNonEmptyPositions = 4;

    engine::Camera* cam = nullptr;
    engine::Template brush;  // a "Brush" template: an object with a line of two positions
    engine::LineRenderer* lineRenderer = nullptr;  // the stroke in progress; unset between strokes
    std::vector<engine::LineRenderer*> renderers;  // every line since the last Clear, oldest first
    bool Enabled = false;
    engine::Vector2 CurrentPosition;  // the last accepted sample
    engine::Vector2 LastPosition;     // written with CurrentPosition; outlives the stroke
    engine::OwnedEvent<Drawer, engine::Vector2> OnBeginDraw;  // where the pointer went down
    engine::OwnedEvent<Drawer, engine::Vector2> OnDraw;       // the sample accepted
    engine::OwnedEvent<Drawer, engine::Vector2> OnEndDraw;    // the last sample accepted (LastPosition)

    // Registers the "Brush" template builder:
    //   {"kind": "Brush", "width": 0.12, "color": [r, g, b, a], "sortingLayer": "Line", "sortingOrder": 0}
    // The line gets the two positions CreateBrush overwrites.
    static void RegisterBrushTemplate();

    bool IsEmpty() const;

    void Start() override;
    void Update() override { Draw(); }

    void Draw();
    void Clear();
    void CreateBrush();
    void AddPoint(engine::Vector2 position);

private:
    engine::Vector3 PointerInWorld() const;
    // Appends the pointer's position and raises OnDraw, unless it repeats the last sample.
    void TakeSample();
    void EndStroke();
    // The current line unless Clear removed it in an earlier frame (it is gone from the scene by now).
    engine::LineRenderer* CurrentLine() const;

    std::optional<int64_t> currentLineRemovedInFrame_;
};
