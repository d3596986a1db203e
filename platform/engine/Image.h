#pragma once
// An interface picture. A filled image shows only part of itself: a strip growing from one edge
// (horizontal, vertical) or a pie sweeping round its centre (radial360), by fillAmount.
#include <memory>
#include <vector>

#include "platform/engine/Graphic.h"
#include "platform/engine/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;  // 0 .. 1; values outside are clamped when drawn
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial360 only
    bool preserveAspect = false;

    // The sprite's pixel size at 100 pixels per unit; the anchors close up so the size is the sizeDelta.
    void SetNativeSize();
    // The part of the element's screen rectangle the picture covers (smaller with preserveAspect, placed
    // by the pivot).
    Rect DrawRect(Rect elementRect) const;
    // The visible part of drawRect as a triangle fan in screen pixels; empty when nothing shows. Texture
    // coordinates follow from a point's place in drawRect.
    std::vector<Vector2> VisibleFan(Rect drawRect) const;
};

}  // namespace engine
