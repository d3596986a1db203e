#pragma once
// One marker of a level: a correct point the stroke has to pass near, or a vertex of the draw area.
// Its role follows from the container it sits under; `type` is only the authored kind.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Animation;
class SpriteRenderer;
}  // namespace engine

class Point : public engine::Component {
public:
    enum class Type : int32_t { Correct = 0, Wrong = 1 };

    bool isOptional = false;
    Type type = Type::Correct;
    float rangeMultiplier = 1.0f;
    engine::Animation* anim = nullptr;
    engine::SpriteRenderer* rend = nullptr;
    engine::SpriteRenderer* rendSecong = nullptr;  // drawn just behind rend

    bool IsOptional() const { return isOptional; }
    Type pointType() const { return type; }
    float RangeMultiplier() const { return rangeMultiplier; }

    bool IsChecked() const { return isChecked_; }
    void SetIsChecked(bool checked) { isChecked_ = checked; }

    bool IsVisible() const { return isVisible_; }
    // Enables or disables both drawers.
    void SetIsVisible(bool visible);

    // The colour is not used: the marker is always white on a black rim, on the "Level" layer.
    void SetColor(engine::Color color);

    engine::Vector2 WorldPosition() const;

private:
    bool isVisible_ = false;
    bool isChecked_ = false;
};
