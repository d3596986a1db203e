#pragma once
// A value over time through keyframes, cubic Hermite between neighbours (tangents are slopes, value per
// second), constant before the first and after the last key. No keys: 0.
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time

    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: eases out of the start and into the end.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]; tangents default to 0.
    // Nullopt with an error line naming `what` when the document has another shape.
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& keys, std::string_view what);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
