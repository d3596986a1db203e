/*
 * Converts between colour texts and float colours. ParseHtmlColor sends text with a leading # to
 * ParseHex and looks up the rest in the name table; both divide 8-bit channels by 255.
 * ToHtmlStringRGB goes back through Byte, whose rounding returns a channel made from an 8-bit
 * value to that same value.
 */
#include "platform/engine/HtmlColor.h"

#include <array>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};

// Names here must be lower case, since SameLetters folds only the text it compares with them.
constexpr std::array<NamedColor, 19> kNamedColors = {{
    {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},    {"grey", 0x808080},
    {"white", 0xFFFFFF}, {"maroon", 0x800000}, {"red", 0xFF0000},     {"purple", 0x800080},
    {"fuchsia", 0xFF00FF}, {"magenta", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00},
    {"olive", 0x808000}, {"yellow", 0xFFFF00}, {"navy", 0x000080},    {"blue", 0x0000FF},
    {"teal", 0x008080},  {"aqua", 0x00FFFF},   {"cyan", 0x00FFFF},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative char values, hence the cast to unsigned char.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

std::optional<Color> ParseHex(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const std::size_t width = n <= 4 ? 1 : 2;
    // Alpha stays 1 when the text gives only three channels.
    std::array<float, 4> channels = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t c = 0; c * width < n; ++c) {
        int value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const int digit = HexDigit(digits[c * width + k]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // In "#F80" the digits 15, 8 and 0 become 255, 136 and 0, the same as "#FF8800".
        channels[c] = static_cast<float>(width == 1 ? value * 17 : value) / 255.0f;  // "#F" means "#FF"
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

int Byte(float channel) {
    if (!(channel > 0.0f)) return 0;  // NaN too
    // 0.5 gives 127.5, which lround takes away from zero to 128, written as 80.
    return static_cast<int>(std::lround(std::fmin(channel, 1.0f) * 255.0f));
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.starts_with('#')) return ParseHex(text.substr(1));
    for (const NamedColor& named : kNamedColors) {
        if (SameLetters(text, named.name)) {
            return Color{static_cast<float>((named.rgb >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((named.rgb >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(named.rgb & 0xFF) / 255.0f, 1.0f};
        }
    }
    return std::nullopt;
}

std::string ToHtmlStringRGB(Color color) {
    return fmt::format("{:02X}{:02X}{:02X}", Byte(color.r), Byte(color.g), Byte(color.b));
}

}  // namespace engine
