/*
 * Runs a placed level: it swaps the unsolved and solved pictures, shows or hides the points, tests
 * positions against a polygon and announces the end of the solved picture's animation. Instantiate
 * places a template and runs Init, which wires the notification, collects the points and sets the
 * unsolved state. On solving, a clip event or OnComplete schedules one named message, whose
 * handler raises OnCompleteClip. The preview uses separate point lists, filled by Setup and
 * emptied by RemoveDebug.
 */
#include "gameplay/Level.h"

#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

constexpr const char* kLevelLayer = "Level";
constexpr float kNoAnimationDelay = 0.5f;
constexpr float kAfterNotificationDelay = 0.35f;
constexpr float kShortestNotification = 1.0f;
constexpr float kLatestNotification = 3.0f;
constexpr engine::Color kAreaColor = {1, 0, 0, 1};
constexpr engine::Color kOptionalColor = {0, 0, 1, 0.4f};
constexpr engine::Color kRequiredColor = {0, 1, 0, 0.4f};

engine::GameObject* FirstChild(const engine::GameObject* object) {
    if (!object || object->children().empty()) return nullptr;
    return object->children().front();
}

}  // namespace

Level* Level::Instantiate(const engine::Template& level, engine::Scene& scene) {
    engine::GameObject* placed = engine::TemplateFactory::Instantiate(level, scene);
    Level* instance = placed ? placed->GetComponent<Level>() : nullptr;
    if (!instance) {
        engine::Log::Error("GameManager: the template {0} is no level", level.resourcePath);
        return nullptr;
    }
    instance->Init();
    return instance;
}

// Invoke schedules this message by name, so it is defined before Init can hook anything that uses
// it.
Level::Level() { DefineMessage(kCompleteNonAnimationClip, [this] { CompleteNonAnimationClip(); }); }

void Level::Init() {
    HookCompletionNotification();
    PutPicturesOnLevelLayer();
    Points = GetPoints(points);
    WrongPoints = GetPoints(wrongPoints);
    for (Point* point : Points) point->SetColor(checkPointsColor);
    SetVisible(WrongPoints, false);
    SetVisible(Points, false);
    isPointsVisible_ = false;
    SetIsCompleted(false);
}

// Chooses what triggers the completion message. A clip queue on the figure wins over a plain
// animation; an empty queue, or neither component, falls back to a fixed delay after OnComplete.
void Level::HookCompletionNotification() {
    engine::GameObject* figure = FirstChild(complete);
    if (!figure) {
        engine::Log::Error("Level '{0}': the solved picture has no figure object", name());
        return;
    }
    if (auto* queue = figure->GetComponent<AnimationQueue>()) {
        if (queue->Clips().empty()) {
            CompleteWithoutAnimation();
        } else {
            AddAnimationCallback(NotifiedClip(queue->Clips()));
        }
    } else if (auto* animation = figure->GetComponent<engine::Animation>()) {
        AddAnimationCallback(animation->clip);
    } else {
        CompleteWithoutAnimation();
    }
}

void Level::CompleteWithoutAnimation() {
    OnComplete.AddListener([this] { Invoke(kCompleteNonAnimationClip, kNoAnimationDelay); });
}

// The first looping clip carries the notification, otherwise the last one: once, loop, once picks
// the second. The result may be null, which AddAnimationCallback reports.
std::shared_ptr<engine::AnimationClip> Level::NotifiedClip(const std::vector<AnimationQueue::Clip>& clips) {
    if (clips.empty()) return nullptr;
    if (clips.size() == 1) return clips.front().clip;
    for (const AnimationQueue::Clip& entry : clips) {
        if (entry.clip && entry.clip->wrapMode == engine::WrapMode::Loop) return entry.clip;
    }
    return clips.back().clip;
}

// A 0.4 s clip notifies at 1 s, a 2.2 s clip at its end and a 5 s clip at 3 s.
float Level::NotificationTime(float clipLength) {
    return engine::math::Clamp(clipLength, kShortestNotification, kLatestNotification);
}

void Level::AddAnimationCallback(const std::shared_ptr<engine::AnimationClip>& clip) {
    engine::GameObject* figure = FirstChild(complete);
    if (!figure || !clip) {
        engine::Log::Error("Level '{0}': the completion animation has no clip to carry its notification", name());
        return;
    }
    const float at = NotificationTime(clip->length);
    // A short looping clip notifies at `at` of its playback and again a length later, pass after pass.
    if (at > clip->length && clip->wrapMode == engine::WrapMode::PingPong) {
        // Its passes turn before the notification time, so it would never come.
        engine::Log::Error("Level '{0}': the ping-pong clip '{1}' is shorter than {2} s; the level completes as one "
                           "without animation",
                           name(), clip->name, kShortestNotification);
        CompleteWithoutAnimation();
        return;
    }
    // The event must fall within a clip that plays once, so 0.4 s becomes 1 s. This alters the
    // shared clip object itself, for every holder of it.
    if (at > clip->length && clip->wrapMode != engine::WrapMode::Loop) {
        clip->length = at;  // a clip that plays once holds its last pose until then
    }
    animationEventHandler = figure->AddComponent<AnimationEventHandler>();
    clip->AddEvent({at, AnimationEventHandler::kNotification});
    // The message follows 0.35 s after the event: a 2.2 s clip completes the level at about 2.55
    // s.
    animationEventHandler->OnEvent.AddListener([this] { Invoke(kCompleteNonAnimationClip, kAfterNotificationDelay); });
}

void Level::CompleteNonAnimationClip() { OnCompleteClip.Invoke(); }

// Only the subtree under each picture's first child changes layer; further children keep theirs.
void Level::PutPicturesOnLevelLayer() {
    for (engine::GameObject* picture : {FirstChild(begin), FirstChild(complete)}) {
        if (!picture) continue;
        for (auto* drawer : picture->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            drawer->sortingLayerName = kLevelLayer;
        }
    }
}

void Level::SetIsCompleted(bool completed) {
    if (begin) begin->SetActive(!completed);
    if (complete) complete->SetActive(completed);
    // Solving also hides the points, but going back to unsolved leaves their visibility alone,
    // which is why Init hides them itself.
    if (completed) {
        SetVisible(Points, false);
        isPointsVisible_ = false;
    }
    isCompleted_ = completed;
}

void Level::SetIsPointsVisible(bool visible) {
    SetVisible(Points, visible);
    isPointsVisible_ = visible;
}

std::vector<engine::Vector3> Level::GetPositions() const {
    std::vector<engine::Vector3> positions;
    positions.reserve(Points.size());
    for (const Point* point : Points) positions.push_back(point->transform().position());
    return positions;
}

std::vector<Point*> Level::GetPoints(const engine::GameObject* container) {
    if (!container) return {};
    return container->GetComponentsInChildren<Point>(false);
}

void Level::SetVisible(const std::vector<Point*>& points, bool visible) {
    for (Point* point : points) point->SetIsVisible(visible);
}

bool Level::IsInDrawArea(engine::Vector2 drawPosition) {
    // With no boundary points there is no restriction, so every position counts as inside.
    if (WrongPoints.empty()) return true;
    return PolyCheck(drawPosition, DrawArea());
}

// Rebuilt at each call from the points' current positions. The span views the member buffer, so
// the next call overwrites what an earlier result shows.
std::span<const engine::Vector2> Level::DrawArea() {
    area_.clear();
    for (const Point* vertex : WrongPoints) area_.push_back(vertex->WorldPosition());
    return area_;
}

// Even-odd test: each edge crossed to the right of v flips the answer. In the square (0,0), (4,0),
// (4,4), (0,4), the point (1,2) crosses only the edge at x = 4 and is inside; (5,2) crosses none
// and is outside.
bool Level::PolyCheck(engine::Vector2 v, std::span<const engine::Vector2> p) {
    bool inside = false;
    const std::size_t n = p.size();
    // j trails i by one and starts at the last vertex, which closes the polygon. For an empty span
    // n - 1 wraps, but the loop body never runs.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        // The strict comparison on both ends skips horizontal edges, so the division below never
        // has a zero divisor, and a vertex level with v counts as not above it.
        if ((p[i].y > v.y) != (p[j].y > v.y)) {
            const float x = p[i].x + (v.y - p[i].y) * (p[j].x - p[i].x) / (p[j].y - p[i].y);
            if (v.x < x) inside = !inside;
        }
    }
    return inside;
}

void Level::Setup() {
    gizmosWrongArea = GetPoints(wrongPoints);
    gizmosCorrectArea = GetPoints(points);
}

void Level::RemoveDebug() {
    gizmosWrongArea.clear();
    gizmosCorrectArea.clear();
}

LevelPreview Level::Preview() const {
    LevelPreview preview;
    const std::size_t n = gizmosWrongArea.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point* from = gizmosWrongArea[i];
        // The modulo joins the last vertex to the first: with four points, index 3 connects to 0.
        const Point* to = gizmosWrongArea[(i + 1) % n];
        if (from && to) preview.lines.push_back({from->WorldPosition(), to->WorldPosition(), kAreaColor});
    }
    for (const Point* point : gizmosCorrectArea) {
        if (!point) continue;
        // The level's and the point's multipliers both scale the base range, so doubling either
        // doubles the sphere drawn.
        const float radius = correctRangeMultiplier * kPreviewCatchRange * point->RangeMultiplier();
        preview.spheres.push_back(
            {point->WorldPosition(), radius, point->IsOptional() ? kOptionalColor : kRequiredColor});
    }
    return preview;
}
