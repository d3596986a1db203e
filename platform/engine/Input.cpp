/*
 * Derives press and release from the held flag: BeginFrame compares the new value with the stored
 * one, so a second call in a frame would wipe out that frame's edges.
 */
#include "platform/engine/Input.h"

#include "platform/engine/ServiceRegistry.h"

namespace engine {
namespace {

PointerState& Pointer() { return Service<PointerState>(); }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && Pointer().down; }

bool Input::GetMouseButton(int button) { return button == 0 && Pointer().held; }

bool Input::GetMouseButtonUp(int button) { return button == 0 && Pointer().up; }

Vector3 Input::mousePosition() { return Pointer().position; }

void Input::BeginFrame(bool held, Vector2 position) {
    PointerState& p = Pointer();
    p.down = held && !p.held;
    p.up = !held && p.held;
    // Overwritten only after both edges have read the old value.
    p.held = held;
    p.position = position;
}

void Input::Reset() { Pointer() = PointerState{}; }

}  // namespace engine
