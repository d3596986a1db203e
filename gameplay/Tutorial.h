#pragma once
// The hint of the first levels: a marker glides along a curve through the level's points, fading in and
// out over the path, then rests and starts over, until the player begins to draw.
#include <memory>
#include <vector>

#include "geometry/Curve.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {
class SpriteRenderer;
}

class Level;

class Tutorial : public engine::Component {
public:
    // The marker picture shipped with the game.
    static constexpr const char* kMarkerSprite = "Tutorial/Marker";

    Tutorial();

    engine::SpriteRenderer* sr = nullptr;  // the marker; its object's position is the marker's
    std::unique_ptr<Curve> curve;          // the path; a Spline unless configured otherwise
    float duration = 1.0f;                 // seconds for one pass, set by Show
    float repeatRate = 1.0f;               // pause between passes, set by Show
    engine::AnimationCurve transparencyOverPath;  // path fraction (0..1) to marker alpha

    // Starts (or restarts) the hint along `points`; the marker is at the path's start when this returns.
    // Without points there is no path: an error line, and the hint stays as it was.
    void Show(std::vector<engine::Vector3> points, float passSeconds, float pauseSeconds, bool sortAlongCurve);
    // The game's hint along a level's points: a pass a second, with a second's rest between passes.
    void ShowOver(const Level& level);
    void Close();
    void SetTransparency(float a);

private:
    engine::Routine Hint();
    void PlaceMarker(engine::Vector3 position);

    engine::RoutineHandle hint_;
};
