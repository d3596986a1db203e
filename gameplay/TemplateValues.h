#pragma once
// Reading numbers and colours out of template documents: a value the game cannot hold (not a number, or
// beyond single precision) is refused rather than converted.
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

class TemplateValues {
public:
    // A finite number within single-precision range.
    static std::optional<float> Float(const nlohmann::json& value);
    // [x, y].
    static std::optional<engine::Vector2> Position(const nlohmann::json& value);
    // [r, g, b] or [r, g, b, a]; alpha defaults to 1.
    static std::optional<engine::Color> Colour(const nlohmann::json& value);
};
