/*
 * Runs a looping marker animation along a curve. Show loads the path and timings and restarts the
 * coroutine, which moves the marker and sets its alpha once a frame until Close stops it and hides
 * the sprite. The sprite renderer must be assigned before any of this runs.
 */
#include "gameplay/Tutorial.h"

#include "gameplay/Level.h"
#include "geometry/Spline.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"

Tutorial::Tutorial()
    : curve(std::make_unique<Spline>()),
      // Fades in over the first tenth of the path and out over the last.
      transparencyOverPath({{0.0f, 0.0f}, {0.1f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}}) {}

void Tutorial::Show(std::vector<engine::Vector3> points, float passSeconds, float pauseSeconds, bool sortAlongCurve) {
    if (points.empty()) {
        engine::Log::Error("Tutorial: no points to show the hint along");
        return;
    }
    // Copied out first, because the move below leaves the vector's contents unspecified.
    const engine::Vector3 start = points.front();
    curve->SetPoints(std::move(points));
    if (sortAlongCurve) curve->SortPointsAlongCurve();
    duration = passSeconds;
    repeatRate = pauseSeconds;
    PlaceMarker(start);
    sr->SetEnabled(true);
    // The earlier pass must end before a new one starts, or two coroutines would move the same
    // marker.
    StopCoroutine(hint_);
    hint_ = StartCoroutine(Hint());
}

void Tutorial::Close() {
    StopCoroutine(hint_);
    sr->SetEnabled(false);
}

void Tutorial::SetTransparency(float a) { sr->color.a = a; }

void Tutorial::PlaceMarker(engine::Vector3 position) { sr->transform().SetPosition(position); }

engine::Routine Tutorial::Hint() {
    const float pause = repeatRate;
    while (true) {
        float time = 0.0f;
        // A duration of zero or less skips this loop, so no division by zero occurs. With a
        // duration of 1 and frames of 0.25 s the marker is placed at 0, 0.25, 0.5 and 0.75, and
        // rests there during the pause.
        while (time < duration) {
            // Position and alpha both use the time before this frame's step.
            PlaceMarker(curve->Evaluate(time / duration));
            const float shown = time;
            time += engine::Time::DeltaTime();
            SetTransparency(transparencyOverPath.Evaluate(shown / duration));
            co_await engine::NextFrame();
        }
        co_await engine::WaitForSeconds(pause);
    }
}

void Tutorial::ShowOver(const Level& level) {
    constexpr float kPassSeconds = 1.0f;
    constexpr float kPauseSeconds = 1.0f;
    Show(level.GetPositions(), kPassSeconds, kPauseSeconds, level.sortTutorialAlongCurve);
}
