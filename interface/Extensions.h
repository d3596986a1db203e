#pragma once
// Small static helpers of the code base: the interface hit test, random and list helpers, string
// similarity, colour and text formatting, geometry of point sets and interface rectangles, scroll-view
// arithmetic, anchor and pivot presets, and mail links. Main thread only (the generator is shared).
#include <cstddef>
#include <cstdint>
#include <random>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/engine/PointerHandler.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

// Anchors given by SetAnchor (x from the left, y from the bottom of the parent).
enum class AnchorPresets : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottonCenter = 7,
    BottomRight = 8,
    BottomStretch = 9,  // keeps the anchors
    VertStretchLeft = 10,
    VertStretchRight = 11,
    VertStretchCenter = 12,
    HorStretchTop = 13,
    HorStretchMiddle = 14,
    HorStretchBottom = 15,
    StretchAll = 16,
};

enum class PivotPresets : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

class Extensions {
public:
    Extensions() = delete;

    // An axis-aligned box by centre and size.
    struct Bounds {
        engine::Vector3 center;
        engine::Vector3 size;
        bool operator==(const Bounds&) const = default;
    };

    // Interface hit test.
    static engine::PointerEventData ScreenPosToPointerData(engine::Vector2 screenPos);
    // The object of the topmost interface element under the screen position, or null (also when the
    // scene has no event system).
    static engine::GameObject* UIRaycast(engine::Vector2 screenPosition);

    // Random and list helpers, on the engine's one seeded source.
    static std::mt19937_64& Random();
    // A uniformly chosen value in [0, n) not in `x`, which holds distinct values of [0, n) in ascending
    // order. -1, with an error line, when `x` leaves no value.
    static int RandomExcept(int n, std::span<const int> x);
    template <std::ranges::random_access_range List>
    static void Shuffle(List& list);
    // A wrap-around counter: `value` steps from 0 through 0 .. range − 2; 0 for value <= 0 or range < 2.
    static int Clamp(int value, int range);
    // Copies every member of the record.
    template <typename Record>
    static void Clone(const Record& source, Record& target) {
        target = source;
    }

    // Text. Characters are Unicode code points of UTF-8 text.
    static double CalculateSimilarity(std::string_view source, std::string_view target);
    static int LevenshteinDistance(std::string_view first, std::string_view second);
    static std::string SplitCamelCase(std::string_view value);  // "LevelComplete" -> "Level Complete"
    static std::string ElapsedToTimeFormat(float elapsedTime);  // "mm:ss"

    // Colours. A text that names no colour gives transparent black.
    static engine::Color ToColor(std::string_view value);
    static std::string ToHtmlColor(engine::Color value);  // "#RRGGBB"

    // Centre of the bounding box; at least one point is needed (none: zero, with an error line).
    static engine::Vector3 Center(std::span<const engine::Vector3> points);
    static engine::Vector2 Center(std::span<const engine::Vector2> points);

    // Interface rectangles. Bounds are in the target's local units, measured from its pivot.
    static Bounds TransformBoundsTo(const engine::RectTransform* source, const engine::GameObject& target);
    // `distance` in the scroll view's units as a fraction of its scrollable range on the axis
    // (0 x, 1 y, 2 z); 0 when nothing can scroll that way.
    static float NormalizeScrollDistance(const engine::ScrollRect& scrollRect, int axis, float distance);
    // The content position that brings `child` (an element of the content) to the viewport's origin.
    static engine::Vector2 GetSnapToPositionToBringChildIntoView(const engine::ScrollRect& instance,
                                                                 const engine::RectTransform& child);
    // Moves the rectangle to the offsets and gives it the preset's anchors.
    static void SetAnchor(engine::RectTransform& source, AnchorPresets allign, int offsetX, int offsetY);
    static void SetPivot(engine::RectTransform& source, PivotPresets preset);

    // Opens "mailto:email?subject=...&body=..." with the system; the address itself is not escaped.
    static void MailTo(const std::string& email, const std::string& subject, const std::string& body);
    // Percent-escaping for a URL component: a blank becomes "%20", a literal plus "%2B".
    static std::string EscapeURL(const std::string& url);
};

template <std::ranges::random_access_range List>
void Extensions::Shuffle(List& list) {
    using std::swap;
    auto k = static_cast<std::size_t>(std::ranges::size(list));
    while (k > 1) {
        const std::size_t j = std::uniform_int_distribution<std::size_t>(0, k - 1)(Random());
        --k;
        using Index = std::ranges::range_difference_t<List>;
        swap(std::ranges::begin(list)[static_cast<Index>(j)], std::ranges::begin(list)[static_cast<Index>(k)]);
    }
}
