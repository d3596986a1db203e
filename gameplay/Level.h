#pragma once
// One figure of the puzzle, placed from its template: the unsolved and solved pictures, the correct points,
// the draw area (a ring of vertex markers) and the completion notification. The game flow judges strokes
// against it; the level only offers the data and the draw-area test.
#include <memory>
#include <span>
#include <vector>

#include "gameplay/AnimationEventHandler.h"
#include "gameplay/AnimationQueue.h"
#include "gameplay/Point.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace engine {
class AnimationClip;
class GameObject;
class Scene;
struct Template;
}  // namespace engine

// What the authoring preview draws: the draw area's edges and the catch circle of every correct point.
struct LevelPreview {
    struct Segment {
        engine::Vector2 from;
        engine::Vector2 to;
        engine::Color color;
    };
    struct Circle {
        engine::Vector2 centre;
        float radius = 0.0f;
        engine::Color color;
    };
    std::vector<Segment> lines;
    std::vector<Circle> spheres;
};

class Level : public engine::Component {
public:
    static constexpr const char* kCompleteNonAnimationClip = "CompleteNonAnimationClip";
    // The default catch range of the game flow, so the preview circles show the catch radius at that default.
    static constexpr float kPreviewCatchRange = 0.5f;

    float correctRangeMultiplier = 1.0f;
    engine::Color checkPointsColor;
    engine::GameObject* begin = nullptr;     // first child: the unsolved figure's sprites
    engine::GameObject* complete = nullptr;  // first child: the solved figure and its completion animation
    engine::GameObject* points = nullptr;
    engine::GameObject* wrongPoints = nullptr;
    std::vector<Point*> Points;       // filled by Init
    std::vector<Point*> WrongPoints;  // filled by Init; the draw area's vertices in ring order
    std::vector<Point*> gizmosWrongArea;
    std::vector<Point*> gizmosCorrectArea;
    engine::OwnedEvent<Level> OnLoad;
    engine::OwnedEvent<Level> OnPlay;
    engine::OwnedEvent<Level> OnComplete;
    engine::OwnedEvent<Level> OnCompleteClip;
    AnimationEventHandler* animationEventHandler = nullptr;
    bool sortTutorialAlongCurve = true;

    Level();

    // An instance of the level template placed in `scene` and prepared (Init); null, with an error line,
    // when it cannot be built or is no level.
    static Level* Instantiate(const engine::Template& level, engine::Scene& scene);

    // Prepares a freshly placed instance: completion notification, draw layers, points, all hidden, unsolved.
    void Init();

    // What the game flow tells the level, each raising its event: it has been opened (OnLoad), its first
    // stroke has begun (OnPlay), it has been solved (OnComplete, which starts the way to OnCompleteClip).
    void NotifyLoaded() { OnLoad.Invoke(); }
    void NotifyPlay() { OnPlay.Invoke(); }
    void NotifyComplete() { OnComplete.Invoke(); }

    bool IsCompleted() const { return isCompleted_; }
    void SetIsCompleted(bool completed);
    bool IsPointsVisible() const { return isPointsVisible_; }
    void SetIsPointsVisible(bool visible);
    float CorrectRangeMultiplier() const { return correctRangeMultiplier; }

    std::vector<engine::Vector3> GetPositions() const;
    // Every Point on the container and its descendants whose objects are active, depth-first.
    static std::vector<Point*> GetPoints(const engine::GameObject* container);
    static void SetVisible(const std::vector<Point*>& points, bool visible);

    // True everywhere when the level has no draw-area vertices.
    bool IsInDrawArea(engine::Vector2 drawPosition);
    // The world positions of WrongPoints in ring order, valid until the next call; empty: no area limit.
    std::span<const engine::Vector2> DrawArea();
    // Even-odd ray casting in single precision; fewer than three vertices enclose nothing.
    static bool PolyCheck(engine::Vector2 v, std::span<const engine::Vector2> p);

    // The completion notification fires clamp(clip length, 1, 3) s into the clip's playback, and
    // CompleteNonAnimationClip follows 0.35 s later.
    void AddAnimationCallback(const std::shared_ptr<engine::AnimationClip>& clip);
    void CompleteNonAnimationClip();

    // The queue entry whose clip carries the completion notification: the only one, else the first
    // looping one, else the last. Unset when the queue is empty or the chosen entry has no clip.
    static std::shared_ptr<engine::AnimationClip> NotifiedClip(const std::vector<AnimationQueue::Clip>& clips);
    // The notification time for a clip of that length.
    static float NotificationTime(float clipLength);

    // Authoring aids.
    void Setup();
    void RemoveDebug();
    LevelPreview Preview() const;

private:
    void HookCompletionNotification();
    void CompleteWithoutAnimation();
    void PutPicturesOnLevelLayer();

    bool isPointsVisible_ = false;
    bool isCompleted_ = false;
    std::vector<engine::Vector2> area_;  // reused by DrawArea so a sample allocates nothing
};
