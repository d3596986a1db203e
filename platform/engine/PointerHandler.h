#pragma once
// What interface components implement to receive the pointer from the EventSystem. The system sends
// to the nearest enabled handler on the hit element or its ancestors. A handler that goes away is
// forgotten by every EventSystem, so none keeps a stale press or drag.
#include "platform/engine/Math.h"

namespace engine {

struct PointerEventData {
    Vector2 position;       // screen pixels
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // movement since the previous frame
};

class ClickHandler {
public:
    virtual ~ClickHandler();
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    // A press and release over the same handler, without a drag in between.
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler();
    virtual void OnBeginDrag(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& /*event*/) {}
};

}  // namespace engine
