/*
 * Finds the interface element under the pointer and turns the pointer's state into press, drag,
 * release and click calls. Update picks at most one phase a frame: Press chooses the targets by
 * climbing from the topmost hit, and Hold and Release then work on those kept targets. The targets
 * are raw pointers, so a handler's destructor clears them in every living system. A callback may
 * disable or destroy a target, which is why live() is tested again before each call.
 */
#include "platform/engine/EventSystem.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

namespace engine {
namespace {

std::vector<EventSystem*>& LiveSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

}  // namespace

ClickHandler::~ClickHandler() { EventSystem::Forget(this); }

DragHandler::~DragHandler() { EventSystem::Forget(this); }

EventSystem::EventSystem() { LiveSystems().push_back(this); }

EventSystem::~EventSystem() { std::erase(LiveSystems(), this); }

void EventSystem::Forget(const ClickHandler* handler) {
    for (EventSystem* system : LiveSystems()) {
        // Only the address is compared, as the handler is already being destroyed. An emptied
        // target fails live(), so the later phases skip it.
        if (system->press_.handler == handler) system->press_ = {};
    }
}

void EventSystem::Forget(const DragHandler* handler) {
    for (EventSystem* system : LiveSystems()) {
        if (system->drag_.handler == handler) system->drag_ = {};
    }
}

EventSystem* EventSystem::current() {
    const Scene* scene = Scene::Current();
    return scene ? scene->FindActiveAndEnabled<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> hits;
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(gameObject().scene());
    // Both lists come in draw order; walking them backwards puts what is drawn last, and so lies
    // on top, first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<Canvas::DrawItem> items = (*canvas)->GraphicsInDrawOrder();
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            Graphic* g = item->graphic;
            if (g->raycastTarget && item->screenRect.Contains(screenPosition) &&
                CanvasGroup::BlocksRaycastsAt(g->gameObject())) {
                hits.push_back({&g->gameObject(), g});
            }
        }
    }
    return hits;
}

GameObject* EventSystem::TopmostAt(Vector2 screenPosition) const {
    const std::vector<RaycastResult> hits = RaycastAll(screenPosition);
    // Only the front hit counts, so a graphic without a handler still covers the ones beneath it.
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject() const { return TopmostAt(Input::mousePosition()) != nullptr; }

template <typename Handler> EventSystem::Target<Handler> EventSystem::FindHandler(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* handler = dynamic_cast<Handler*>(c.get());
            // A disabled handler does not end the climb: the search goes on to the next component,
            // then to the parent.
            if (handler && c->isActiveAndEnabled()) return {c.get(), handler};
        }
    }
    return {};
}

void EventSystem::Update() {
    const Vector2 position = Input::mousePosition();
    PointerEventData event{position, pressPosition_, position - lastPosition_};
    // Down is tested before held, since both are true in the frame the button goes down.
    if (Input::GetMouseButtonDown(0)) {
        // The event was built with the previous press's position, which Press has not replaced
        // yet.
        event.pressPosition = position;
        Press(event);
    } else if (Input::GetMouseButton(0)) {
        Hold(event);
    } else if (Input::GetMouseButtonUp(0)) {
        Release(event);
    }
    lastPosition_ = position;
}

void EventSystem::Press(const PointerEventData& event) {
    GameObject* hit = TopmostAt(event.position);
    press_ = FindHandler<ClickHandler>(hit);
    drag_ = FindHandler<DragHandler>(hit);
    dragging_ = false;
    clickAllowed_ = true;
    pressPosition_ = event.position;
    if (press_.live()) press_.handler->OnPointerDown(event);
}

void EventSystem::Hold(const PointerEventData& event) {
    if (!drag_.live()) return;
    if (!dragging_) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a root: with a threshold of 10, a move of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives 100 and starts the drag.
        if ((event.position - pressPosition_).SqrMagnitude() < threshold * threshold) return;
        dragging_ = true;
        drag_.handler->OnBeginDrag(event);
        // A drag taken by another object ends the press early, with a pointer-up and no click.
        // When both handlers share an object the press stays, so a release over it still clicks.
        if (press_.handler && &press_.component->gameObject() != &drag_.component->gameObject()) {
            if (press_.live()) press_.handler->OnPointerUp(event);
            press_ = {};
            clickAllowed_ = false;
        }
    }
    if (drag_.live() && event.delta != Vector2{}) drag_.handler->OnDrag(event);
}

void EventSystem::Release(const PointerEventData& event) {
    if (press_.live()) press_.handler->OnPointerUp(event);
    const Target<ClickHandler> under = FindHandler<ClickHandler>(TopmostAt(event.position));
    // Handlers are compared, not graphics, so pressing one child of a button and releasing over
    // another still clicks.
    if (clickAllowed_ && press_.live() && under.handler == press_.handler) press_.handler->OnPointerClick(event);
    if (dragging_ && drag_.live()) drag_.handler->OnEndDrag(event);
    press_ = {};
    drag_ = {};
    dragging_ = false;
    clickAllowed_ = false;
}

void EventSystem::OnDisable() {
    // No pointer event drives this call, so it reports the last seen position and no movement; the
    // press ends without a click.
    const PointerEventData event{lastPosition_, pressPosition_, {}};
    if (press_.live()) press_.handler->OnPointerUp(event);
    if (dragging_ && drag_.live()) drag_.handler->OnEndDrag(event);
    press_ = {};
    drag_ = {};
    dragging_ = false;
}

}  // namespace engine
