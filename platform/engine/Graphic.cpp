/*
 * Looks up a graphic's canvas and rectangle through its object on each call, caching nothing, so
 * the answers follow reparenting; a canvas on the graphic's own object counts too.
 */
#include "platform/engine/Graphic.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::ScreenRect() const { return RectTransform::ScreenRectOf(gameObject()); }

Color Graphic::EffectiveColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace engine
