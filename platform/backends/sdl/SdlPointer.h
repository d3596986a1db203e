#pragma once
// The primary pointer from SDL events: the left mouse button, or the first finger to touch. A press
// and release that both arrive between two frames still shows as held for one frame, so a quick tap
// is never lost.
#include <SDL.h>

#include "platform/engine/Math.h"

namespace engine {

class SdlPointer {
public:
    // `windowToOutput` turns window coordinates into output pixels (they differ on high-density displays).
    void Handle(const SDL_Event& event, Vector2 windowToOutput, Vector2 outputSize);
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
