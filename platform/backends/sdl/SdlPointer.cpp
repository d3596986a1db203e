/*
 * Turns SDL's mouse and finger events into one held state and one position for frames to read.
 * Handle filters the events and converts their coordinates, Press and Lift change the state, and
 * FrameDone, called after a frame has read it, lets a postponed release through. While a finger is
 * down, mouse buttons and motion are ignored.
 */
#include "platform/backends/sdl/SdlPointer.h"

namespace engine {
namespace {

// Pixel centres, from the top left of the output.
Vector2 FromWindow(int x, int y, const PointerSpace& space) {
    return {static_cast<float>(x) * space.windowToOutput.x + 0.5f, static_cast<float>(y) * space.windowToOutput.y + 0.5f};
}

// SDL gives finger positions as fractions of the window, so they scale by the output's size alone:
// 0.5 of 540 is 270.
Vector2 FromFinger(const SDL_TouchFingerEvent& f, const PointerSpace& space) {
    return {f.x * space.outputSize.x, f.y * space.outputSize.y};
}

}  // namespace

// The y axis turns over at the area's bottom edge: with the area at x 100, y 0 and height 960,
// output (100.5, 0.5) becomes (0.5, 959.5).
Vector2 PointerSpace::FromOutput(Vector2 output) const {
    return {output.x - static_cast<float>(area.x), static_cast<float>(area.y + area.height) - output.y};
}

bool PointerSpace::InArea(Vector2 output) const {
    return output.x >= static_cast<float>(area.x) && output.x < static_cast<float>(area.x + area.width) &&
           output.y >= static_cast<float>(area.y) && output.y < static_cast<float>(area.y + area.height);
}

void SdlPointer::Handle(const SDL_Event& event, const PointerSpace& space) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Touches arrive again as mouse events; the finger events already carry them.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || fingerDown_) return;
            const Vector2 output = FromWindow(b.x, b.y, space);
            // The area is tested for presses but not for releases, or a stroke that ends on the
            // bars would stay held.
            if (event.type == SDL_MOUSEBUTTONDOWN && !space.InArea(output)) return;
            position_ = space.FromOutput(output);
            if (event.type == SDL_MOUSEBUTTONDOWN) Press(position_); else Lift();
            return;
        }
        case SDL_MOUSEMOTION:
            // Until a frame has seen the release, the pointer stays where the button came up: that is the
            // stroke's last sample, not where the mouse drifted after it.
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_ || liftUnseen_) return;
            position_ = space.FromOutput(FromWindow(event.motion.x, event.motion.y, space));
            return;
        case SDL_FINGERDOWN: {
            const Vector2 output = FromFinger(event.tfinger, space);
            if (fingerDown_ || !space.InArea(output)) return;
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            Press(space.FromOutput(output));
            return;
        }
        case SDL_FINGERMOTION:
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                position_ = space.FromOutput(FromFinger(event.tfinger, space));
            }
            return;
        case SDL_FINGERUP:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            fingerDown_ = false;
            position_ = space.FromOutput(FromFinger(event.tfinger, space));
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
    // A press that no frame has seen keeps held_ set; FrameDone clears it after the next frame.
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
    // For a tap between frames, frame 1 reads held, this branch clears it, and frame 2 reads the
    // release. liftUnseen_ stays set until then, so mouse motion can't move the position in
    // between.
    if (releaseWaiting_) {
        held_ = false;
        releaseWaiting_ = false;
        return;  // the next frame is the one that sees the release
    }
    liftUnseen_ = false;
}

}  // namespace engine
