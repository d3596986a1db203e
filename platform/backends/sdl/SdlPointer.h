#pragma once
// The primary pointer from SDL events: the left mouse button, or the first finger to touch. A press
// and release that both arrive between two frames still shows as held for one frame, so a quick tap
// is never lost. Positions count in the game's drawing area; a press on the bars beside it is not the
// game's, but a held pointer is followed onto them.
#include <SDL.h>

#include "platform/engine/Math.h"
#include "platform/engine/Screen.h"

namespace engine {

// From the window's coordinates to the drawing area's pixels.
struct PointerSpace {
    Vector2 windowToOutput = {1.0f, 1.0f};  // window coordinates and output pixels differ on dense displays
    Vector2 outputSize = {540.0f, 960.0f};
    ScreenArea area;                         // in output pixels

    // An output position (y down, from the top left) in the area's pixels, y up from its bottom left.
    Vector2 FromOutput(Vector2 output) const;
    bool InArea(Vector2 output) const;
};

class SdlPointer {
public:
    void Handle(const SDL_Event& event, const PointerSpace& space);
    // Lets go, for when the window loses the pointer (focus lost).
    void Release();
    // After a frame has seen the state: a release that waited for it takes effect.
    void FrameDone();

    bool held() const { return held_; }
    Vector2 position() const { return position_; }  // screen pixels, origin bottom left

private:
    void Press(Vector2 at);
    void Lift();

    bool held_ = false;
    bool seen_ = true;             // a frame has seen the current press
    bool releaseWaiting_ = false;  // released before any frame saw the press
    bool liftUnseen_ = false;      // released, and no frame has seen it yet
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    Vector2 position_;
};

}  // namespace engine
