#pragma once
// Base of the drawn interface elements. Its rectangle is its object's RectTransform.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;  // hit by pointer tests
    // Set by transitions (button states, a toggle's mark) and multiplied into the drawn colour, so the
    // authored `color` stays what code set.
    Color tint;

    Canvas* canvas() const;  // the nearest enclosing canvas, or null
    RectTransform* rectTransform() const;
    Rect ScreenRect() const;
    Color EffectiveColor() const;  // color × tint (canvas groups not included)
};

}  // namespace engine
