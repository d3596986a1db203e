/*
 * Feeds hand-made SDL events to SdlPointer and checks the single held flag and position it derives
 * from mouse and touch. Handle takes events as they arrive, with a PointerSpace giving the pixel
 * scale, the output size and the drawing area; FrameDone marks that a frame has seen the result. A
 * press or a release position is kept until a frame could read it, so the place of the FrameDone
 * calls decides what a test sees.
 */
#include "platform/backends/sdl/SdlPointer.h"

#include <gtest/gtest.h>

namespace {

using engine::PointerSpace;
using engine::SdlPointer;
using engine::Vector2;

constexpr Vector2 kOutput = {200.0f, 100.0f};
const PointerSpace kWhole{{1.0f, 1.0f}, kOutput, {0, 0, 200, 100}};
const PointerSpace kDense{{2.0f, 2.0f}, kOutput, {0, 0, 200, 100}};  // a window drawn at twice its size in pixels

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields must go into the member that belongs to the type: motion
    // for moves, button for presses and releases.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

// Finger coordinates are fractions of the window, not pixels: 0.25 of a 200 x 100 window is (50,
// 25).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlPointerTest, MouseGivesHeldAndBottomLeftPixelCentres) {
    SdlPointer pointer;
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), kWhole);
    EXPECT_TRUE(pointer.held());
    // The y axis is flipped and the half pixel gives the centre: 100 - 20 - 0.5 = 79.5.
    EXPECT_EQ(pointer.position(), Vector2(10.5f, 79.5f));
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 30, 0), kWhole);
    EXPECT_EQ(pointer.position(), Vector2(30.5f, 99.5f));
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 0), kWhole);
    EXPECT_FALSE(pointer.held());
    pointer.FrameDone();

    pointer.Handle(Mouse(SDL_MOUSEMOTION, 10, 20), kDense);
    // Window units are scaled before the flip: x is 10 * 2 + 0.5 and y is 100 - 20 * 2 - 0.5.
    EXPECT_EQ(pointer.position(), Vector2(20.5f, 59.5f));
}

TEST(SdlPointerTest, TapBetweenTwoFramesIsHeldForOneFrame) {
    SdlPointer pointer;
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 5, 5), kWhole);
    // The button is already up, but no frame has seen the press yet, so it stays held until
    // FrameDone.
    EXPECT_TRUE(pointer.held());
    pointer.FrameDone();
    EXPECT_FALSE(pointer.held());

    // Pressed again before the frame: the first release is forgotten.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 5, 5), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 6, 6), kWhole);
    pointer.FrameDone();
    EXPECT_TRUE(pointer.held());
}

TEST(SdlPointerTest, TheFrameThatSeesTheReleaseSeesWhereTheButtonCameUp) {
    SdlPointer pointer;
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), kWhole);
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 40, 20), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 50, 20), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 60, 20), kWhole);  // the mouse moves on after the lift
    EXPECT_FALSE(pointer.held());
    // The position stays frozen at the lift, x 50, and the later move to 60 is dropped.
    EXPECT_EQ(pointer.position(), Vector2(50.5f, 79.5f));
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 70, 20), kWhole);
    EXPECT_EQ(pointer.position(), Vector2(70.5f, 79.5f));

    // Pressed and released between two frames: held for one frame, and up in the next, both at the lift.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 20, 10), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 30, 10), kWhole);
    EXPECT_TRUE(pointer.held());
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 40, 10), kWhole);
    EXPECT_FALSE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(20.5f, 89.5f));
}

TEST(SdlPointerTest, OtherButtonsAndTouchEchoesAreIgnored) {
    SdlPointer pointer;
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), kWhole);
    // SDL also reports touches as mouse events with this id; taking them would count a touch
    // twice, once here and once as a finger.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kWhole);
    EXPECT_FALSE(pointer.held());
}

TEST(SdlPointerTest, FirstFingerIsThePointerUntilItLifts) {
    SdlPointer pointer;
    pointer.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), kWhole);
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(50.0f, 75.0f));
    pointer.FrameDone();

    // Finger 7 owns the pointer, so neither another finger's press, move and lift nor the mouse
    // may change it.
    pointer.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kWhole);
    pointer.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), kWhole);
    pointer.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), kWhole);
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 190, 90), kWhole);
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(50.0f, 75.0f));

    pointer.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), kWhole);
    EXPECT_EQ(pointer.position(), Vector2(100.0f, 50.0f));
    pointer.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kWhole);
    EXPECT_FALSE(pointer.held());
}

TEST(SdlPointerTest, ReleaseLetsGoOfAHeldPointer) {
    SdlPointer pointer;
    pointer.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), kWhole);
    // Drops the hold at once, although no frame has seen the press, and forgets finger 1 although
    // no lift was sent for it.
    pointer.Release();
    EXPECT_FALSE(pointer.held());
    pointer.Handle(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), kWhole);  // a new finger is taken
    EXPECT_TRUE(pointer.held());
}

}  // namespace

// A 200 × 100 window showing the game in a 50 × 100 area between bars: positions count from the area's
// bottom left; a press on a bar is not the game's, but a held pointer is followed onto the bars.
TEST(SdlPointerTest, PositionsCountInTheDrawingAreaAndPressesOnTheBarsAreNotTaken) {
    const PointerSpace boxed{{1.0f, 1.0f}, kOutput, {75, 0, 50, 100}};
    SdlPointer pointer;
    // The area spans x 75 to 125, so the mouse at 10 and the finger at 0.95 * 200 = 190 both fall
    // on the bars.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), boxed);
    pointer.Handle(Finger(SDL_FINGERDOWN, 1, 0.95f, 0.5f), boxed);
    EXPECT_FALSE(pointer.held());
    pointer.Handle(Finger(SDL_FINGERUP, 1, 0.95f, 0.5f), boxed);

    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 80, 20), boxed);
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(5.5f, 79.5f));
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 190, 90), boxed);
    EXPECT_TRUE(pointer.held());
    // Positions past the edge are not clamped: 190 - 75 + 0.5 = 115.5 although the area is 50
    // wide.
    EXPECT_EQ(pointer.position(), Vector2(115.5f, 9.5f));
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 190, 90), boxed);
    EXPECT_FALSE(pointer.held());

    pointer.Handle(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f), boxed);  // window (100, 25): area (25, 75)
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(25.0f, 75.0f));
}
