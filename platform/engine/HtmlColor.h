#pragma once
// HTML colour texts: "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA" in hexadecimal digits of either case,
// and the basic HTML colour names ("red", "navy", "grey", ...; any case).
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

// The colour the text names, or none when it names no colour.
std::optional<Color> ParseHtmlColor(std::string_view text);
// "RRGGBB" (upper-case digits) of the red, green and blue components, each clamped to 0..1 and rounded
// to the nearest of 256 steps; alpha is left out.
std::string ToHtmlStringRGB(Color color);

}  // namespace engine
