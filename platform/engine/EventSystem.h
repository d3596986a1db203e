#pragma once
// Hit testing of the interface and pointer dispatch. Each frame its Update reads Input and sends press,
// release and click to the ClickHandler under the pointer, and drags (once the pointer has moved
// pixelDragThreshold pixels) to the DragHandler; a drag cancels the pending click of another handler.
// One per scene: each enabled EventSystem dispatches.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PointerHandler.h"

namespace engine {

class Graphic;

struct RaycastResult {
    GameObject* gameObject;
    Graphic* graphic;
};

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    int pixelDragThreshold = 10;

    // The interface elements under a screen point, topmost first: canvases by sortingOrder, then draw
    // order within a canvas. Only enabled graphics on active objects with raycastTarget, and not below a
    // canvas group that lets hits through.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    bool IsPointerOverGameObject() const;

    void Update() override;
    void OnDisable() override;  // drops a press or drag under way

    // The first enabled EventSystem on an active object of the current scene, or null.
    static EventSystem* current();

private:
    friend class ClickHandler;
    friend class DragHandler;
    template <typename Handler> struct Target {
        Component* component = nullptr;
        Handler* handler = nullptr;
        bool live() const { return handler && component->isActiveAndEnabled(); }
    };

    template <typename Handler> static Target<Handler> FindHandler(GameObject* hit);
    void Press(const PointerEventData& event);
    void Hold(const PointerEventData& event);
    void Release(const PointerEventData& event);
    GameObject* TopmostAt(Vector2 screenPosition) const;
    static void Forget(const ClickHandler* handler);
    static void Forget(const DragHandler* handler);

    Target<ClickHandler> press_;
    Target<DragHandler> drag_;
    bool dragging_ = false;
    bool clickAllowed_ = false;
    Vector2 pressPosition_;
    Vector2 lastPosition_;
};

}  // namespace engine
