// Text, random, colour and mail helpers of Extensions; the interface-rectangle helpers are in
// ExtensionsInterface.cpp.
#include "interface/Extensions.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/HtmlColor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/system/System.h"
#include "platform/services/web/WebRequest.h"

namespace {

// Code points of UTF-8 text; a byte that starts no valid sequence counts as one character of its own,
// outside the Unicode range so that it never equals a real one.
std::u32string Characters(std::string_view text) {
    // Reserving one slot per byte is enough, since each character consumes at least one byte.
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length. A continuation byte (0x80 to
        // 0xBF) or a byte from 0xF8 up matches no pattern and gives 0, which marks it invalid
        // below.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The shift leaves just the payload bits of the lead: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For 0xC3 0xA9 the lead gives 3, and the loop then makes (3 << 6) | 0x29 =
        // 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // The length test comes before the loop reads ahead, so a sequence cut off by the end of
        // the text is invalid rather than read past the end.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        characters.push_back(valid ? code : 0x110000 + lead);
        // After an invalid lead only one byte is skipped, so the bytes behind it are examined
        // again and may start a valid character.
        i += valid ? length : 1;
    }
    return characters;
}

// Counts the fewest insertions, deletions and substitutions that turn one text into the other.
// "kitten" to "sitting" gives 3: two substitutions and one insertion.
int Distance(const std::u32string& first, const std::u32string& second) {
    if (first.empty()) return static_cast<int>(second.size());
    if (second.empty()) return static_cast<int>(first.size());
    // Two rows of the (first + 1) × (second + 1) edit table are enough.
    std::vector<int> previous(second.size() + 1);
    std::vector<int> current(second.size() + 1);
    // Row 0 is the cost of building the first j characters of `second` from nothing: j insertions.
    for (std::size_t j = 0; j <= second.size(); ++j) previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= first.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= second.size(); ++j) {
            const int substitution = previous[j - 1] + (first[i - 1] == second[j - 1] ? 0 : 1);
            // The three candidates are a deletion (cell above), an insertion (cell to the left)
            // and a substitution or match (diagonal).
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        // The finished row becomes `previous`, which is why the result is read from there after
        // the loop; the old row is overwritten in the next pass.
        std::swap(previous, current);
    }
    return previous[second.size()];
}

// Truncation towards zero that saturates instead of overflowing; NaN gives 0.
int TruncateToInt(float value) {
    if (value != value) return 0;
    // The limit is 2^31 because a float cannot hold 2147483647 exactly. The range tests must
    // precede the cast, which is undefined for values outside int.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// At least two digits, zero-padded, the sign in front.
std::string TwoDigits(int value) {
    // Widening before the negation keeps the smallest int from overflowing. -5 becomes "-05".
    return value < 0 ? fmt::format("-{:02}", -static_cast<int64_t>(value)) : fmt::format("{:02}", value);
}

engine::Vector2 Min(engine::Vector2 a, engine::Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
engine::Vector2 Max(engine::Vector2 a, engine::Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
engine::Vector3 Min(engine::Vector3 a, engine::Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
engine::Vector3 Max(engine::Vector3 a, engine::Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// The centre of the axis-aligned bounding box.
template <typename Point>
Point BoxCentre(std::span<const Point> points) {
    if (points.empty()) {
        engine::Log::Error("Center: no points");
        return {};
    }
    Point min = points.front();
    Point max = points.front();
    for (const Point& p : points) {
        min = Min(min, p);
        max = Max(max, p);
    }
    return min + (max - min) * 0.5f;
}

}  // namespace

std::mt19937_64& Extensions::Random() { return engine::Service<engine::RandomSource>().generator(); }

int Extensions::RandomExcept(int n, std::span<const int> x) {
    const int choices = n - static_cast<int>(x.size());
    if (choices <= 0) {
        engine::Log::Error("RandomExcept: no value of [0, {0}) is left", n);
        return -1;
    }
    // The distribution includes both ends, hence choices - 1. `r` is the rank of the result among
    // the values that are left.
    const int r = std::uniform_int_distribution<int>(0, choices - 1)(Random());
    // Each excluded value at or below the candidate pushes it up by one, which relies on the
    // ascending order of `x`. With n = 5 and x = {1, 3}, ranks 0, 1 and 2 give 0, 2 and 4.
    int i = 0;
    while (static_cast<std::size_t>(i) < x.size() && r + i >= x[static_cast<std::size_t>(i)]) ++i;
    return r + i;
}

// With range 5 the values 1, 2, 3, 4 give 1, 2, 3, 0. The test for range >= 2 also keeps the
// divisor above zero.
int Extensions::Clamp(int value, int range) { return value > 0 && range >= 2 ? value % (range - 1) : 0; }

int Extensions::LevenshteinDistance(std::string_view first, std::string_view second) {
    return Distance(Characters(first), Characters(second));
}

double Extensions::CalculateSimilarity(std::string_view source, std::string_view target) {
    // Tested before equality, so two empty texts score 0, not 1. It also keeps the divisor below
    // from being zero.
    if (source.empty() || target.empty()) return 0.0;
    if (source == target) return 1.0;
    const std::u32string a = Characters(source);
    const std::u32string b = Characters(target);
    // The distance never exceeds the longer length, so the result stays within 0 to 1. "kitten"
    // and "sitting" give 1 - 3/7, about 0.57.
    return 1.0 - static_cast<double>(Distance(a, b)) / static_cast<double>(std::max(a.size(), b.size()));
}

std::string Extensions::SplitCamelCase(std::string_view value) {
    std::string spaced;
    spaced.reserve(value.size() * 2);
    for (const char c : value) {
        // Every ASCII capital gets its own space, so "HTMLText" becomes "H T M L Text". Bytes of
        // multi-byte characters are all above 'Z' and pass unchanged.
        if (c >= 'A' && c <= 'Z') spaced += ' ';
        spaced += c;
    }
    constexpr const char* kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = spaced.find_first_not_of(kWhiteSpace);
    // Empty or blank text ends here, because substr would throw for a start of npos.
    if (first == std::string::npos) return {};
    return spaced.substr(first, spaced.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string Extensions::ElapsedToTimeFormat(float elapsedTime) {
    // Works in whole hundredths, 6000 to the minute: 125.5 s is 12550, giving 2 minutes and 550 /
    // 100 = 5 seconds, "02:05". Hours are not split off, so 3600 s reads "60:00".
    const int hundredths = TruncateToInt(elapsedTime * 100.0f);
    return TwoDigits(hundredths / 6000) + ":" + TwoDigits(hundredths % 6000 / 100);
}

engine::Color Extensions::ToColor(std::string_view value) {
    if (std::optional<engine::Color> color = engine::ParseHtmlColor(value)) return *color;
    engine::Log::Warning("ToColor: '{0}' is no colour; using transparent black", value);
    return engine::Color::Clear();
}

std::string Extensions::ToHtmlColor(engine::Color value) { return fmt::format("#{}", engine::ToHtmlStringRGB(value)); }

engine::Vector3 Extensions::Center(std::span<const engine::Vector3> points) { return BoxCentre(points); }

engine::Vector2 Extensions::Center(std::span<const engine::Vector2> points) { return BoxCentre(points); }

void Extensions::MailTo(const std::string& email, const std::string& subject, const std::string& body) {
    // Subject and body are escaped so that an '&' or a blank in them cannot end or split their
    // field.
    engine::Service<engine::SystemServices>().OpenURL("mailto:" + email + "?subject=" + EscapeURL(subject) +
                                              "&body=" + EscapeURL(body));
}

std::string Extensions::EscapeURL(const std::string& url) { return engine::PercentEncode(url); }
