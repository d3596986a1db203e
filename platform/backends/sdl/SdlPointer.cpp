#include "platform/backends/sdl/SdlPointer.h"

namespace engine {
namespace {

// Pixel centres, with y turned to count from the bottom.
Vector2 FromWindow(float x, float y, Vector2 windowToOutput, Vector2 outputSize) {
    return {x * windowToOutput.x + 0.5f, outputSize.y - (y * windowToOutput.y + 0.5f)};
}

Vector2 FromFinger(const SDL_TouchFingerEvent& f, Vector2 outputSize) {
    return {f.x * outputSize.x, outputSize.y - f.y * outputSize.y};
}

}  // namespace

void SdlPointer::Handle(const SDL_Event& event, Vector2 windowToOutput, Vector2 outputSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Touches arrive again as mouse events; the finger events already carry them.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || fingerDown_) return;
            position_ = FromWindow(static_cast<float>(b.x), static_cast<float>(b.y), windowToOutput, outputSize);
            if (event.type == SDL_MOUSEBUTTONDOWN) Press(position_); else Lift();
            return;
        }
        case SDL_MOUSEMOTION:
            // Until a frame has seen the release, the pointer stays where the button came up: that is the
            // stroke's last sample, not where the mouse drifted after it.
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_ || liftUnseen_) return;
            position_ = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                                   windowToOutput, outputSize);
            return;
        case SDL_FINGERDOWN:
            if (fingerDown_) return;
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            Press(FromFinger(event.tfinger, outputSize));
            return;
        case SDL_FINGERMOTION:
            if (fingerDown_ && event.tfinger.fingerId == finger_) position_ = FromFinger(event.tfinger, outputSize);
            return;
        case SDL_FINGERUP:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            fingerDown_ = false;
            position_ = FromFinger(event.tfinger, outputSize);
            Lift();
            return;
        default:
            return;
    }
}

void SdlPointer::Press(Vector2 at) {
    position_ = at;
    held_ = true;
    seen_ = false;
    releaseWaiting_ = false;
    liftUnseen_ = false;
}

void SdlPointer::Lift() {
    liftUnseen_ = true;
    if (seen_) {
        held_ = false;
    } else {
        releaseWaiting_ = true;
    }
}

void SdlPointer::Release() {
    fingerDown_ = false;
    held_ = false;
    releaseWaiting_ = false;
}

void SdlPointer::FrameDone() {
    seen_ = true;
    if (releaseWaiting_) {
        held_ = false;
        releaseWaiting_ = false;
        return;  // the next frame is the one that sees the release
    }
    liftUnseen_ = false;
}

}  // namespace engine
