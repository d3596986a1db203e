#pragma once
// The primary pointer (left mouse button or first touch), sampled once a frame. Positions are screen
// pixels with the origin at the bottom left. The pointer belongs to the running engine (its service
// registry holds it), so a new engine starts with the pointer up.
#include "platform/engine/Math.h"

namespace engine {

struct PointerState {
    bool held = false;
    bool down = false;
    bool up = false;
    Vector2 position;
};

class Input {
public:
    // Button 0 is the primary pointer; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButton(int button);      // held (including the frame it went down)
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vector3 mousePosition();              // z is always 0

    // Fed by the backend or the scenario runner once a frame, before the scene update.
    static void BeginFrame(bool held, Vector2 position);
    static void Reset();
};

}  // namespace engine
