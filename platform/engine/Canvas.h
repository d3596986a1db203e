#pragma once
// A drawing surface of interface elements, overlaid on the world in screen space. Its layout is in canvas
// units scaled to the screen from a reference resolution, blending between matching the width (0) and
// the height (1) in log space, so a layout made for 540×960 fills other windows proportionally; or
// expanded, so the whole reference rectangle fits the screen and the screen's extra length on one side
// becomes extra canvas units there (a layout made for 540×960 then fits every shape unclipped).
//
// Graphics belong to their nearest canvas. Canvases draw by sortingOrder (then creation order), each
// one's graphics in hierarchy order: parents before children, later siblings on top. A canvas nested in
// another draws as a canvas of its own and is hidden when an enclosing canvas is disabled.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Graphic;
class Scene;

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution = {540.0f, 960.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // of MatchWidthOrHeight

    // One element to draw, in screen pixels.
    struct DrawItem {
        Graphic* graphic;
        Rect screenRect;
        Vector2 scale;  // screen pixels per canvas unit at the element (for font sizes)
        Color color;    // colour × transition tint × alpha of the enclosing canvas groups
    };

    float scaleFactor() const;  // screen pixels per canvas unit (the root canvas's)
    Vector2 size() const;       // the screen in canvas units
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    // Enabled, on an active object, and no enclosing canvas disabled.
    bool IsVisible() const;
    const Canvas& rootCanvas() const;  // the outermost enclosing canvas, or this one
    // Enabled graphics on active objects of this canvas (not of nested canvases), back to front.
    std::vector<DrawItem> GraphicsInDrawOrder() const;

    // Visible canvases, back to front.
    static std::vector<Canvas*> InDrawOrder(const Scene& scene);
};

}  // namespace engine
