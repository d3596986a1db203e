/*
 * Builds animation clips from JSON and writes their curves' values into a tree of game objects.
 * Loading checks the top-level fields first, then adds events and curves one by one, and gives up
 * the whole clip at the first entry it rejects. Sampling runs the other way: each track's path
 * leads from the root to an object, its property name to a float of that object or one of its
 * components, and the curve's value is stored there. Nothing found is kept between samples, so
 * objects and components may come and go. Events are only stored here, in order of time; sampling
 * does not touch them.
 */
#include "platform/engine/AnimationClip.h"

#include <algorithm>
#include <array>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"

namespace engine {
namespace {

struct WrapModeEntry {
    WrapMode mode;
    const char* name;
};
// Read in both directions, mode to name and name to mode, so a mode added here is known to both
// lookups.
constexpr std::array<WrapModeEntry, 4> kWrapModes = {{{WrapMode::Once, "Once"},
                                                      {WrapMode::Loop, "Loop"},
                                                      {WrapMode::PingPong, "PingPong"},
                                                      {WrapMode::ClampForever, "ClampForever"}}};

float* VectorPart(Vector3& v, std::string_view part) {
    if (part == "x") return &v.x;
    if (part == "y") return &v.y;
    if (part == "z") return &v.z;
    return nullptr;
}

float* ColorPart(Color& c, std::string_view part) {
    if (part == "r") return &c.r;
    if (part == "g") return &c.g;
    if (part == "b") return &c.b;
    if (part == "a") return &c.a;
    return nullptr;
}

// A sprite renderer wins over a graphic when the object has both; the graphic's colour then stays
// as it is.
float* ColorOf(GameObject& target, std::string_view part) {
    if (auto* sprite = target.GetComponent<SpriteRenderer>()) return ColorPart(sprite->color, part);
    if (auto* graphic = target.GetComponent<Graphic>()) return ColorPart(graphic->color, part);
    return nullptr;
}

// The float a track property names on the target object, or null.
float* Bind(GameObject& target, std::string_view property) {
    // "color.a" splits into head "color" and part "a". Without a dot the head is the whole
    // property and the part is empty, which no vector or colour accepts, so a bare "localPosition"
    // binds nothing.
    const std::size_t dot = property.find('.');
    const std::string_view head = property.substr(0, dot);
    const std::string_view part = dot == std::string_view::npos ? std::string_view{} : property.substr(dot + 1);
    Transform& t = target.transform();
    if (head == "localPosition") return VectorPart(t.localPosition, part);
    if (head == "localScale") return VectorPart(t.localScale, part);
    if (head == "localEulerAngles") return VectorPart(t.localEulerAngles, part);
    if (head == "color") return ColorOf(target, part);
    // Compared whole, not by head: "fillAmount.x" must not bind.
    if (property == "fillAmount") {
        auto* image = target.GetComponent<Image>();
        return image ? &image->fillAmount : nullptr;
    }
    if (property == "alpha") {
        auto* group = target.GetComponent<CanvasGroup>();
        return group ? &group->alpha : nullptr;
    }
    return nullptr;
}

// Goes down one child per path segment: "Body/Arm" finds Body under the root, then Arm under Body.
// An empty path is the root itself, and a segment without a matching child ends the walk with
// null.
GameObject* FindByPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        Transform* child = at->transform().Find(name);
        at = child ? &child->gameObject() : nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// Keeps absent and wrong apart: a missing key gives the fallback, while a value of another type
// gives nullopt, which the caller can reject.
std::optional<float> OptionalNumber(const nlohmann::json& data, const char* key, float fallback) {
    const auto it = data.find(key);
    if (it == data.end()) return fallback;
    if (!it->is_number()) return std::nullopt;
    return it->get<float>();
}

std::optional<std::string> OptionalString(const nlohmann::json& data, const char* key) {
    const auto it = data.find(key);
    if (it == data.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The list under `key`, empty when there is none; null, with an error line, when it is not a list.
const nlohmann::json* OptionalList(const nlohmann::json& data, const char* key, std::string_view what) {
    // Static, because the caller gets a pointer to it that must outlive this call.
    static const nlohmann::json kNone = nlohmann::json::array();
    const auto it = data.find(key);
    if (it == data.end()) return &kNone;
    if (!it->is_array()) {
        Log::Error("Clip in {0}: \"{1}\" is not a list", what, key);
        return nullptr;
    }
    return &*it;
}

bool ReadEvents(AnimationClip& clip, const nlohmann::json& data, std::string_view what) {
    const nlohmann::json* events = OptionalList(data, "events", what);
    if (!events) return false;
    for (const auto& e : *events) {
        const auto time = e.is_object() ? OptionalNumber(e, "time", 0.0f) : std::nullopt;
        const auto name = e.is_object() ? OptionalString(e, "functionName") : std::nullopt;
        if (!time || !name || name->empty()) {
            Log::Error("Clip in {0}: an event needs a numeric time and a functionName", what);
            return false;
        }
        clip.AddEvent({*time, *name});
    }
    return true;
}

bool ReadCurves(AnimationClip& clip, const nlohmann::json& data, std::string_view what) {
    const nlohmann::json* curves = OptionalList(data, "curves", what);
    if (!curves) return false;
    for (const auto& c : *curves) {
        const auto path = c.is_object() ? OptionalString(c, "path") : std::nullopt;
        const auto property = c.is_object() ? OptionalString(c, "property") : std::nullopt;
        // A missing path is allowed and means the root object. The check for "keys" has to come
        // before the lookup below, as indexing a const JSON object by an absent key is undefined.
        if (!path || !property || property->empty() || !c.contains("keys")) {
            Log::Error("Clip in {0}: a curve needs a property and keys", what);
            return false;
        }
        auto curve = AnimationCurve::FromJson(c["keys"], what);
        if (!curve) return false;
        clip.SetCurve(*path, *property, std::move(*curve));
    }
    return true;
}

}  // namespace

const char* WrapModeName(WrapMode mode) {
    for (const auto& entry : kWrapModes) {
        if (entry.mode == mode) return entry.name;
    }
    return "Once";
}

std::optional<WrapMode> WrapModeFromName(std::string_view name) {
    for (const auto& entry : kWrapModes) {
        if (name == entry.name) return entry.mode;
    }
    return std::nullopt;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The first event strictly later marks the place, so events at the same time keep the order
    // they were added in: a new one at 0.5 goes after those already at 0.5.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    // A curve can lengthen the clip but never shorten it: length 1 with a curve ending at 1.5
    // becomes 1.5. Replacing a curve by a shorter one leaves the length alone.
    length = std::max(length, curve.endTime());
    for (AnimationTrack& track : tracks_) {
        // Path and property together identify a track, so a second curve for the same pair takes
        // over the first one's place instead of both writing one float.
        if (track.path == path && track.property == property) {
            track.curve = std::move(curve);
            return;
        }
    }
    tracks_.push_back({std::move(path), std::move(property), std::move(curve)});
}

// Returns how many tracks found no float to write; the others are still applied. The time goes to
// the curves as given, so wrapping it is up to the caller.
int AnimationClip::SampleAnimation(GameObject& root, float time) const {
    int unbound = 0;
    for (const AnimationTrack& track : tracks_) {
        GameObject* target = FindByPath(root, track.path);
        float* value = target ? Bind(*target, track.property) : nullptr;
        if (value) {
            *value = track.curve.Evaluate(time);
        } else {
            ++unbound;
        }
    }
    return unbound;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, std::string_view what) {
    if (!data.is_object()) {
        Log::Error("Clip in {0} is not a JSON object", what);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    const auto name = OptionalString(data, "name");
    const auto length = OptionalNumber(data, "length", 0.0f);
    const auto wrap = OptionalString(data, "wrapMode");
    const auto mode = wrap && !wrap->empty() ? WrapModeFromName(*wrap) : std::optional<WrapMode>(WrapMode::Once);
    if (!name || !length || *length < 0.0f || !mode) {
        Log::Error("Clip in {0} needs a text name, a length of at least 0 and a wrapMode of Once, Loop, PingPong "
                   "or ClampForever",
                   what);
        return nullptr;
    }
    clip->name = *name;
    // Set before the curves are read, since they may extend it; assigned afterwards, it would undo
    // that.
    clip->length = *length;
    clip->wrapMode = *mode;
    if (!ReadEvents(*clip, data, what) || !ReadCurves(*clip, data, what)) return nullptr;
    return clip;
}

}  // namespace engine
