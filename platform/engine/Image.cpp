/*
 * Works out the geometry of an interface picture: the rectangle it covers and the polygon to draw
 * inside it. DrawRect shrinks the element's rectangle to the sprite's aspect when asked;
 * VisibleFan takes such a rectangle and returns a full quad, a shortened quad or a pie. Points are
 * placed as fractions of the rectangle through At, with y growing upwards from the bottom edge.
 */
#include "platform/engine/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/RectTransform.h"

namespace engine {
namespace {

constexpr float kReferencePixelsPerUnit = 100.0f;
constexpr float kTurn = 2.0f * math::kPi;

Vector2 At(Rect r, Vector2 fraction) { return {r.x + r.width * fraction.x, r.y + r.height * fraction.y}; }

std::vector<Vector2> Quad(Rect r) { return {At(r, {0, 0}), At(r, {0, 1}), At(r, {1, 1}), At(r, {1, 0})}; }

// Where a ray from the centre of the unit square at this angle leaves it.
Vector2 SquareEdge(float angle) {
    const Vector2 d = {std::cos(angle), std::sin(angle)};
    // The larger component meets the edge first. At 45 degrees both are about 0.707, so reach is
    // about 0.707 and the point is the corner (1, 1).
    const float reach = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + d.x * reach, 0.5f + d.y * reach};
}

// The pie is cut in the unit square, then stretched onto the rectangle.
std::vector<Vector2> RadialFan(Rect r, float amount, int origin, bool clockwise) {
    // Angles run counter-clockwise from the right edge; the entries are bottom, right, top, left.
    static constexpr std::array<float, 4> kOriginAngle = {-0.25f * kTurn, 0.0f, 0.25f * kTurn, 0.5f * kTurn};
    const float start = kOriginAngle[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * kTurn;
    std::vector<float> steps = {0.0f};
    for (int k = 0; k < 4; ++k) {
        // Corners of the square inside the sweep must be fan points, or a straight edge would cut
        // them off. From the bottom (-90 degrees), clockwise by a quarter turn, the corner at 225
        // lies -315, hence 45 degrees along, and is kept; the other three fall outside.
        const float corner = (0.125f + 0.25f * static_cast<float>(k)) * kTurn;
        float along = std::fmod(direction * (corner - start), kTurn);
        // fmod keeps the sign of its first argument.
        if (along < 0.0f) along += kTurn;
        if (along > 0.0f && along < sweep) steps.push_back(along);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);
    std::vector<Vector2> fan = {At(r, {0.5f, 0.5f})};
    for (float step : steps) fan.push_back(At(r, SquareEdge(start + direction * step)));
    return fan;
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // A sprite 64 pixels wide at 50 pixels per unit becomes 128 wide.
    const float unitsPerPixel = kReferencePixelsPerUnit / sprite->pixelsPerUnit;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = Vector2{static_cast<float>(sprite->width), static_cast<float>(sprite->height)} * unitsPerPixel;
}

Rect Image::DrawRect(Rect elementRect) const {
    if (!preserveAspect || !sprite || elementRect.width <= 0.0f || elementRect.height <= 0.0f) return elementRect;
    const float spriteAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    Rect fitted = elementRect;
    // A 2:1 sprite in a 100 by 100 element keeps the width, gets height 50 and, with pivot y 0.5,
    // moves up by 25.
    if (spriteAspect > elementRect.width / elementRect.height) {
        fitted.height = elementRect.width / spriteAspect;
        fitted.y += (elementRect.height - fitted.height) * pivot.y;
    } else {
        fitted.width = elementRect.height * spriteAspect;
        fitted.x += (elementRect.width - fitted.width) * pivot.x;
    }
    return fitted;
}

std::vector<Vector2> Image::VisibleFan(Rect drawRect) const {
    if (type == Type::Simple) return Quad(drawRect);
    const float amount = math::Clamp01(fillAmount);
    if (amount <= 0.0f) return {};
    Rect shown = drawRect;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            shown.width = drawRect.width * amount;
            // Keeps the right edge fixed: at amount 0.25 a 200 wide rectangle shows a strip 50
            // wide, starting 150 in.
            if (fillOrigin == 1) shown.x += drawRect.width - shown.width;
            return Quad(shown);
        case FillMethod::Vertical:
            shown.height = drawRect.height * amount;
            if (fillOrigin == 1) shown.y += drawRect.height - shown.height;
            return Quad(shown);
        case FillMethod::Radial360:
            return RadialFan(drawRect, amount, fillOrigin, fillClockwise);
    }
    return {};
}

}  // namespace engine
