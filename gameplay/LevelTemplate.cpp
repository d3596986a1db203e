/*
 * Builds a level's object tree from its JSON document. Register hands Build to the template
 * factory; Build creates four containers, has one helper fill each from its part of the document,
 * then adds the Level component and reads its settings. Reader carries the template's name through
 * the helpers, and each problem is logged where it is found. The failure then travels up as false,
 * null or nullopt, and Build stops at the first helper that reports one. Objects created up to
 * that point stay under the root for the factory to remove.
 */
#include "gameplay/LevelTemplate.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "gameplay/AnimationQueue.h"
#include "gameplay/Level.h"
#include "gameplay/Point.h"
#include "gameplay/TemplateValues.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"

using nlohmann::json;

namespace {

// Reads one template, logging the first problem with the template's name.
class Reader {
public:
    explicit Reader(std::string id) : id_(std::move(id)) {}

    // Returns false in every case, so a bool helper can log and leave in one statement.
    bool Fail(const std::string& problem) const {
        engine::Log::Error("Level template {0}: {1}", id_, problem);
        return false;
    }
    const std::string& id() const { return id_; }

    // An optional member: the fallback when absent, nullopt (after an error line) when of another type.
    std::optional<float> Number(const json& data, const char* key, float fallback) const {
        // Two outcomes must be kept apart by callers: an absent key yields the fallback and counts
        // as success, while nullopt means the error line has already been written and the build
        // has to stop.
        const auto it = data.find(key);
        if (it == data.end()) return fallback;
        if (auto number = TemplateValues::Float(*it)) return number;
        Fail(std::string("\"") + key + "\" must be a number");
        return std::nullopt;
    }
    std::optional<bool> Flag(const json& data, const char* key, bool fallback) const {
        const auto it = data.find(key);
        if (it == data.end()) return fallback;
        // Strict about type: 0, 1, "true" or an explicit null is an error and does not take the
        // fallback.
        if (it->is_boolean()) return it->get<bool>();
        Fail(std::string("\"") + key + "\" must be true or false");
        return std::nullopt;
    }
    std::optional<engine::Vector2> Position(const json& value, const std::string& where) const {
        auto position = TemplateValues::Position(value);
        if (!position) Fail(where + " must be [x, y]");
        return position;
    }
    std::optional<engine::Color> Colour(const json& value, const std::string& where) const {
        auto colour = TemplateValues::Colour(value);
        if (!colour) Fail(where + " must be [r, g, b] or [r, g, b, a]");
        return colour;
    }

private:
    std::string id_;
};

engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    return parent.scene().CreateObject(name, &parent);
}

// The picture at its pixels-per-unit, so it lines up with the points in world units.
std::shared_ptr<const engine::Sprite> LoadSprite(const std::string& resourcePath, float pixelsPerUnit) {
    auto shared = engine::Sprites::Load(resourcePath);
    // A failed load passes through as null for the caller to report. A sprite already at the
    // wanted scale is returned as it is, without a copy.
    if (!shared || shared->pixelsPerUnit == pixelsPerUnit) return shared;
    // The loaded sprite is const and may have other holders, so the new scale goes on a copy. Two
    // levels can then show the same picture at different scales.
    auto scaled = std::make_shared<engine::Sprite>(*shared);
    scaled->pixelsPerUnit = pixelsPerUnit;
    return scaled;
}

// Checks everything in the picture's entry and loads the sprite before creating the figure, so a
// failure here adds nothing to the holder. The key serves both to find the entry and to name it in
// error lines. Returns the figure so that the caller can attach an animation to it.
engine::GameObject* BuildPicture(const Reader& reader, engine::GameObject& holder, const json& data, const char* key) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_object()) {
        reader.Fail(std::string("\"") + key + "\" must be an object with a \"sprite\"");
        return nullptr;
    }
    const auto sprite = it->find("sprite");
    if (sprite == it->end() || !sprite->is_string()) {
        reader.Fail(std::string("\"") + key + "\" needs a \"sprite\" resource path");
        return nullptr;
    }
    // The default comes from a default-constructed Sprite, which keeps it in step with the
    // engine's own.
    const auto ppu = reader.Number(*it, "pixelsPerUnit", engine::Sprite{}.pixelsPerUnit);
    if (!ppu) return nullptr;
    if (*ppu <= 0.0f) {
        reader.Fail(std::string("\"") + key + "\".pixelsPerUnit must be positive");
        return nullptr;
    }
    // Starts at the origin, so a missing "position" succeeds. It becomes nullopt only when the key
    // is present but malformed, and Position has logged that.
    std::optional<engine::Vector2> position = engine::Vector2{};
    if (it->contains("position")) position = reader.Position(it->at("position"), std::string("\"") + key + "\".position");
    if (!position) return nullptr;
    auto picture = LoadSprite(sprite->get<std::string>(), *ppu);
    if (!picture) {
        reader.Fail(std::string("the ") + key + " picture " + sprite->get<std::string>() + " cannot be loaded");
        return nullptr;
    }
    engine::GameObject* figure = Child(holder, "figure");
    figure->transform().localPosition = *position;
    figure->AddComponent<engine::SpriteRenderer>()->sprite = std::move(picture);
    return figure;
}

std::shared_ptr<engine::AnimationClip> ReadClip(const Reader& reader, const json& data) {
    return engine::AnimationClip::FromJson(data, "level template " + reader.id());
}

// A missing mode means StopSameLayer. Any other value than the two names, including null or a
// number, compares unequal to both and gives nullopt, which the caller reports.
std::optional<engine::PlayMode> ReadPlayMode(const json& entry) {
    const auto it = entry.find("mode");
    if (it == entry.end()) return engine::PlayMode::StopSameLayer;
    if (*it == "StopSameLayer") return engine::PlayMode::StopSameLayer;
    if (*it == "StopAll") return engine::PlayMode::StopAll;
    return std::nullopt;
}

// Appends entries in document order, which NotifiedClip relies on when it picks the first looping
// or the last one. On failure the entries read so far remain in the list, so the caller must
// discard it.
bool ReadQueue(const Reader& reader, const json& entries, std::vector<AnimationQueue::Clip>& clips) {
    if (!entries.is_array()) return reader.Fail("\"animation\".queue must be a list");
    std::set<std::string> names;
    for (const json& entry : entries) {
        if (!entry.is_object()) return reader.Fail("every \"animation\".queue entry must be an object");
        const auto mode = ReadPlayMode(entry);
        if (!mode) return reader.Fail("a queue entry's \"mode\" must be StopSameLayer or StopAll");
        AnimationQueue::Clip clip{nullptr, *mode};
        // A missing or null clip is allowed: the entry is still queued, with its mode and no clip,
        // and takes no part in the name check.
        if (const auto c = entry.find("clip"); c != entry.end() && !c->is_null()) {
            clip.clip = ReadClip(reader, *c);
            if (!clip.clip) return reader.Fail("a queue entry's clip is malformed");
            // insert reports false in second when the name is already in the set. The clips may
            // differ in content; sharing a name is enough to refuse the queue.
            if (!names.insert(clip.clip->name).second) {
                return reader.Fail("the queue plays clips by name; \"" + clip.clip->name + "\" appears twice");
            }
        }
        clips.push_back(std::move(clip));
    }
    return true;
}

// The clip that will carry the completion notification must exist and must reach its notification time
// (a short looping clip reaches it on a later pass; a ping-pong one turns back first).
bool CheckNotifiedClip(const Reader& reader, const std::shared_ptr<engine::AnimationClip>& clip) {
    if (!clip) return reader.Fail("the completion animation has no clip to carry its notification");
    // NotificationTime raises short lengths to 1 s, so the comparison holds just for clips under 1
    // s. A 0.6 s clip would notify at 1 s, which a ping-pong pass never reaches; a 5 s clip
    // notifies at 3 s and passes.
    if (clip->wrapMode == engine::WrapMode::PingPong && clip->length < Level::NotificationTime(clip->length)) {
        return reader.Fail("the ping-pong clip \"" + clip->name + "\" is shorter than 1 s, so it never notifies");
    }
    return true;
}

// Takes the "complete" entry, not the whole document. With no animation it succeeds and leaves the
// figure without an Animation component.
bool BuildAnimation(const Reader& reader, engine::GameObject& figure, const json& data) {
    const auto it = data.find("animation");
    if (it == data.end() || it->is_null()) return true;
    // The size test makes the two forms exclusive: with exactly one member, which must be "clip"
    // or "queue", an object holding both, or one of them beside an unknown key, is refused.
    if (!it->is_object() || it->size() != 1 || (!it->contains("clip") && !it->contains("queue"))) {
        return reader.Fail("\"animation\" must be null, {\"clip\": ...} or {\"queue\": [...]}");
    }
    if (it->contains("clip")) {
        auto clip = ReadClip(reader, it->at("clip"));
        if (!clip) return reader.Fail("the completion clip is malformed");
        if (!CheckNotifiedClip(reader, clip)) return false;
        figure.AddComponent<engine::Animation>()->clip = std::move(clip);
        return true;
    }
    std::vector<AnimationQueue::Clip> clips;
    if (!ReadQueue(reader, it->at("queue"), clips)) return false;
    // An empty queue is accepted and skips the check, since NotifiedClip would give null for it
    // and CheckNotifiedClip would refuse that. A queue holding a single entry without a clip is
    // refused for that reason.
    if (!clips.empty() && !CheckNotifiedClip(reader, Level::NotifiedClip(clips))) return false;
    // In the queue form the Animation gets no clip of its own; the clips are held by the
    // AnimationQueue on the same figure.
    figure.AddComponent<engine::Animation>();
    figure.AddComponent<AnimationQueue>()->clips = std::move(clips);
    return true;
}

// Both drawers share one sprite; the second is enlarged by the rim scale, so its edge shows around
// the first. The Point keeps pointers to both renderers.
void AddMarkerDrawers(Point& point, const std::shared_ptr<const engine::Sprite>& sprite) {
    engine::GameObject* rend = Child(point.gameObject(), "rend");
    point.rend = rend->AddComponent<engine::SpriteRenderer>();
    point.rend->sprite = sprite;
    engine::GameObject* rim = Child(point.gameObject(), "rendSecong");
    rim->transform().localScale = {LevelTemplate::kRimScale, LevelTemplate::kRimScale, 1.0f};
    point.rendSecong = rim->AddComponent<engine::SpriteRenderer>();
    point.rendSecong->sprite = sprite;
}

bool BuildPoints(const Reader& reader, engine::GameObject& container, const json& data) {
    const auto it = data.find("points");
    if (it == data.end() || !it->is_array()) return reader.Fail("\"points\" must be a list");
    // Loaded once and shared by every marker. It comes before the loop, so a missing marker
    // picture fails the level even when its list of points is empty.
    const auto sprite = LoadSprite(LevelTemplate::kPointSprite, LevelTemplate::kPointPixelsPerUnit);
    if (!sprite) return reader.Fail(std::string("the point marker ") + LevelTemplate::kPointSprite + " cannot be loaded");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        const std::string where = "points[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("position")) return reader.Fail(where + " needs a position");
        const auto position = reader.Position(entry.at("position"), where + ".position");
        const auto optional = reader.Flag(entry, "optional", false);
        const auto range = reader.Number(entry, "rangeMultiplier", 1.0f);
        const auto active = reader.Flag(entry, "active", true);
        // All four members are read before this test, so an entry with several bad members logs a
        // line for each of them.
        if (!position || !optional || !range || !active) return false;
        if (*range <= 0.0f) return reader.Fail(where + ".rangeMultiplier must be positive");
        // Object names count from 1 while error lines use the JSON index: the entry reported as
        // points[0] is the object Point1.
        engine::GameObject* marker = Child(container, "Point" + std::to_string(i + 1));
        marker->transform().localPosition = *position;
        auto* point = marker->AddComponent<Point>();
        point->isOptional = *optional;
        point->rangeMultiplier = *range;
        AddMarkerDrawers(*point, sprite);
        // An inactive marker is still built in full, but Level::GetPoints skips objects that are
        // not active.
        marker->SetActive(*active);
    }
    return true;
}

// Creates one vertex object per entry in list order. That order is the ring: each vertex is joined
// to the next, so reordering the entries changes the shape of the area.
bool BuildDrawArea(const Reader& reader, engine::GameObject& container, const json& data) {
    const auto it = data.find("drawArea");
    if (it == data.end() || !it->is_array()) return reader.Fail("\"drawArea\" must be a list of [x, y]");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto position = reader.Position((*it)[i], "drawArea[" + std::to_string(i) + "]");
        if (!position) return false;
        engine::GameObject* vertex = Child(container, "WrongPoint" + std::to_string(i + 1));
        vertex->transform().localPosition = *position;
        // Vertices get no marker drawers, unlike the points to be caught.
        vertex->AddComponent<Point>()->type = Point::Type::Wrong;
    }
    return true;
}

bool ReadSettings(const Reader& reader, Level& level, const json& data) {
    const auto range = reader.Number(data, "correctRangeMultiplier", 1.0f);
    const auto sort = reader.Flag(data, "sortTutorialAlongCurve", true);
    if (!range || !sort) return false;
    // The factor scales the catch radius of the whole level, so zero or less would leave nothing
    // to catch.
    if (*range <= 0.0f) return reader.Fail("\"correctRangeMultiplier\" must be positive");
    level.correctRangeMultiplier = *range;
    level.sortTutorialAlongCurve = *sort;
    // Without the key the level keeps the colour it was constructed with.
    if (data.contains("checkPointsColor")) {
        const auto colour = reader.Colour(data.at("checkPointsColor"), "\"checkPointsColor\"");
        if (!colour) return false;
        level.checkPointsColor = *colour;
    }
    return true;
}

}  // namespace

bool LevelTemplate::Build(engine::GameObject& root, const json& data) {
    // The root object's name serves as the template's name in the error lines.
    const Reader reader(root.name());
    engine::GameObject* begin = Child(root, "begin");
    engine::GameObject* complete = Child(root, "complete");
    complete->SetActive(false);  // shown when solved; its animation starts then
    engine::GameObject* points = Child(root, "points");
    engine::GameObject* wrongPoints = Child(root, "wrongPoints");
    if (!BuildPicture(reader, *begin, data, "begin")) return false;
    engine::GameObject* solved = BuildPicture(reader, *complete, data, "complete");
    // Looking up "complete" with at would throw if the key were missing, so the order matters: a
    // figure returned by BuildPicture proves that the key is there and holds an object.
    if (!solved || !BuildAnimation(reader, *solved, data.at("complete"))) return false;
    if (!BuildPoints(reader, *points, data) || !BuildDrawArea(reader, *wrongPoints, data)) return false;

    // Added once the tree stands. The lists of points stay empty here; Level::Init fills them
    // after the template is instantiated.
    auto* level = root.AddComponent<Level>();
    level->begin = begin;
    level->complete = complete;
    level->points = points;
    level->wrongPoints = wrongPoints;
    return ReadSettings(reader, *level, data);
}

// Has to run before the first level is instantiated, since the factory finds the builder by its
// kind.
void LevelTemplate::Register() { engine::TemplateFactory::Register(kKind, Build); }
