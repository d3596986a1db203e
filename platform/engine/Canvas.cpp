/*
 * Converts between canvas units and screen pixels, and gathers what is to be drawn, back to front.
 * The scale comes from the outermost canvas, so nested canvases share one factor, and size and
 * both point conversions go through it. For drawing, InDrawOrder picks and sorts the visible
 * canvases, and GraphicsInDrawOrder then walks the hierarchy under one of them. Results are worked
 * out afresh on each call from the current hierarchy and screen size.
 */
#include "platform/engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {

// The search starts at the parent, so a canvas does not find itself and the upward loops below can
// end.
Canvas* EnclosingCanvas(const Canvas& canvas) {
    const GameObject* parent = canvas.gameObject().parent();
    return parent ? parent->GetComponentInParent<Canvas>() : nullptr;
}

void CollectGraphics(const GameObject& object, const Canvas& canvas, std::vector<Canvas::DrawItem>& items) {
    if (!object.activeInHierarchy()) return;
    // A nested canvas ends the walk for its whole subtree, since it lists those graphics itself.
    if (const Canvas* own = object.GetComponent<Canvas>(); own && own != &canvas) return;
    const std::vector<Graphic*> graphics = object.GetComponents<Graphic>();
    if (!graphics.empty()) {
        const UiFrame frame = RectTransform::FrameOf(object);
        // Looked up once per object, because graphics on the same object sit under the same
        // groups.
        const float groupAlpha = CanvasGroup::AlphaAt(object);
        for (Graphic* g : graphics) {
            if (!g->enabled()) continue;
            Color c = g->EffectiveColor();
            c.a *= groupAlpha;
            items.push_back({g, frame.ScreenRect(), frame.scale, c});
        }
    }
    for (const GameObject* child : object.children()) CollectGraphics(*child, canvas, items);
}

}  // namespace

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
    if (root.screenMatchMode == ScreenMatchMode::Expand) {
        // The smaller ratio keeps the whole reference rectangle on screen: 1080×960 against
        // 540×960 gives min(2, 1) = 1, so size() is 1080×960 units.
        return std::min(static_cast<float>(Screen::width()) / root.referenceResolution.x,
                        static_cast<float>(Screen::height()) / root.referenceResolution.y);
    }
    // Blending logarithms gives a geometric mean: with ratios 2 and 1 the logs are 1 and 0, so a
    // match of 0.5 yields 2^0.5, about 1.41, rather than 1.5.
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / root.referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / root.referenceResolution.y);
    return std::exp2(math::LerpUnclamped(logWidth, logHeight, root.matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    return Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())} / scaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * scaleFactor(); }

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const { return screenPoint / scaleFactor(); }

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* outer = EnclosingCanvas(*root)) root = outer;
    return *root;
}

bool Canvas::IsVisible() const {
    if (!isActiveAndEnabled()) return false;
    for (const Canvas* outer = EnclosingCanvas(*this); outer; outer = EnclosingCanvas(*outer)) {
        // Testing the flag is enough here: an inactive ancestor has already failed the
        // activeInHierarchy test behind isActiveAndEnabled.
        if (!outer->enabled()) return false;
    }
    return true;
}

std::vector<Canvas::DrawItem> Canvas::GraphicsInDrawOrder() const {
    std::vector<DrawItem> items;
    if (IsVisible()) CollectGraphics(gameObject(), *this, items);
    return items;
}

std::vector<Canvas*> Canvas::InDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        if (c->IsVisible()) canvases.push_back(c);
    }
    // The sort must be stable so that canvases with equal sortingOrder keep the order in which the
    // scene returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

}  // namespace engine
