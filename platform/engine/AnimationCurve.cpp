/*
 * Evaluates keyframed values over time. The constructor sorts the keys, AddKey inserts in place,
 * and Linear, EaseInOut and FromJson all go through the constructor, so keys_ stays in time order.
 * Evaluate relies on that order for its end checks and its binary search.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// At s = 0 only h00 is 1 and at s = 1 only h01 is, so the curve passes through both keys. Tangents
// are per second while s runs from 0 to 1, hence the factor span. With keys (0, 0) and (2, 4) and
// flat tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and a value of 0.625.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;  // > 0: neighbours found by upper_bound
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// A nullopt fallback makes the member required; a number makes it optional. A wrong type gives
// nullopt either way.
std::optional<float> NumberMember(const nlohmann::json& key, const char* name, std::optional<float> fallback) {
    const auto it = key.find(name);
    if (it == key.end()) return fallback;
    if (!it->is_number()) return std::nullopt;
    return it->get<float>();
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys of equal time keep their given order, which decides the direction of a jump
    // between them.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // These two checks leave only times strictly between the first and last key, so next below is
    // neither begin nor end. Where two keys share a time, sampling exactly there takes the later
    // one.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    return Hermite(*(next - 1), *next, time);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Using the slope for both tangents makes the Hermite form a straight line: (0, 1) to (2, 5)
    // gives 2. A zero span would divide by zero, so it gets a slope of 0.
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& keys, std::string_view what) {
    if (!keys.is_array()) {
        Log::Error("Curve in {0} is not a list of keys", what);
        return std::nullopt;
    }
    std::vector<Keyframe> frames;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& key = keys[i];
        const auto time = key.is_object() ? NumberMember(key, "time", std::nullopt) : std::nullopt;
        const auto value = key.is_object() ? NumberMember(key, "value", std::nullopt) : std::nullopt;
        const auto in = key.is_object() ? NumberMember(key, "inTangent", 0.0f) : std::nullopt;
        const auto out = key.is_object() ? NumberMember(key, "outTangent", 0.0f) : std::nullopt;
        if (!time || !value || !in || !out) {
            Log::Error("Curve in {0}: key {1} needs numeric time and value (and numeric tangents if given)", what, i);
            return std::nullopt;
        }
        frames.push_back({*time, *value, *in, *out});
    }
    return AnimationCurve(std::move(frames));
}

}  // namespace engine
