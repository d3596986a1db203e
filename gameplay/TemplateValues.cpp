/*
 * Converts JSON values to floats, positions and colours, refusing the whole value when one part
 * fails. Position and Colour pass each component through Float, which holds the range check.
 */
#include "gameplay/TemplateValues.h"

#include <cmath>
#include <limits>

std::optional<float> TemplateValues::Float(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Tested as a double, before the cast, because converting an out-of-range double to float is
    // undefined: 1e39 is refused.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<engine::Vector2> TemplateValues::Position(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    const auto x = Float(value[0]);
    const auto y = Float(value[1]);
    if (!x || !y) return std::nullopt;
    return engine::Vector2{*x, *y};
}

std::optional<engine::Color> TemplateValues::Colour(const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return std::nullopt;
    // The fourth entry stays 1 for a three-element array.
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto component = Float(value[i]);
        if (!component) return std::nullopt;
        c[i] = *component;
    }
    return engine::Color{c[0], c[1], c[2], c[3]};
}
