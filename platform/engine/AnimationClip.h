#pragma once
// A timeline: a length, how playback wraps, timed notifications and keyframed value tracks.
//
// A notification names an operation; when playback crosses its time, every component of the animated
// object receives it (Component::ReceiveMessage). A track drives one float property of the animated
// object or of a descendant named by a path of child names ("" is the object itself, "Figure/Star"):
//   localPosition.x|y|z, localScale.x|y|z, localEulerAngles.x|y|z (the transform),
//   color.r|g|b|a (its SpriteRenderer, else its interface graphic), fillAmount (its Image),
//   alpha (its CanvasGroup).
//
// JSON form (every member optional; the length is at least the end of the last track):
//   {"name": "Pop", "length": 1.0, "wrapMode": "Once|Loop|PingPong|ClampForever",
//    "events": [{"time": 0.4, "functionName": "AnimationEvent"}],
//    "curves": [{"path": "", "property": "localScale.x", "keys": [<AnimationCurve keys>]}]}
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AnimationCurve.h"

namespace engine {

class GameObject;

enum class WrapMode : int32_t { Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

const char* WrapModeName(WrapMode mode);
std::optional<WrapMode> WrapModeFromName(std::string_view name);

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

struct AnimationTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  // seconds
    WrapMode wrapMode = WrapMode::Once;

    // Kept in time order; events of equal time fire in the order they were added.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Replaces the track of the same path and property; the length grows to the curve's last key.
    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // Writes every track's value at `time` into its property; returns how many tracks found no target.
    int SampleAnimation(GameObject& root, float time) const;

    // Null with an error line naming `what` when the document does not describe a clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& data, std::string_view what);

private:
    std::vector<AnimationEvent> events_;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace engine
