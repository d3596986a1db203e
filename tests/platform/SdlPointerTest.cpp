#include "platform/backends/sdl/SdlPointer.h"

#include <gtest/gtest.h>

namespace {

using engine::SdlPointer;
using engine::Vector2;

constexpr Vector2 kOutput = {200.0f, 100.0f};
constexpr Vector2 kSameScale = {1.0f, 1.0f};

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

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
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), kSameScale, kOutput);
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(10.5f, 79.5f));
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 30, 0), kSameScale, kOutput);
    EXPECT_EQ(pointer.position(), Vector2(30.5f, 99.5f));
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 0), kSameScale, kOutput);
    EXPECT_FALSE(pointer.held());
    pointer.FrameDone();

    // A window drawn at twice its size in pixels.
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 10, 20), {2.0f, 2.0f}, kOutput);
    EXPECT_EQ(pointer.position(), Vector2(20.5f, 59.5f));
}

TEST(SdlPointerTest, TapBetweenTwoFramesIsHeldForOneFrame) {
    SdlPointer pointer;
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 5, 5), kSameScale, kOutput);
    EXPECT_TRUE(pointer.held());
    pointer.FrameDone();
    EXPECT_FALSE(pointer.held());

    // Pressed again before the frame: the first release is forgotten.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 5, 5), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 6, 6), kSameScale, kOutput);
    pointer.FrameDone();
    EXPECT_TRUE(pointer.held());
}

TEST(SdlPointerTest, TheFrameThatSeesTheReleaseSeesWhereTheButtonCameUp) {
    SdlPointer pointer;
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), kSameScale, kOutput);
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 40, 20), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 50, 20), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 60, 20), kSameScale, kOutput);  // the mouse moves on after the lift
    EXPECT_FALSE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(50.5f, 79.5f));
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 70, 20), kSameScale, kOutput);
    EXPECT_EQ(pointer.position(), Vector2(70.5f, 79.5f));

    // Pressed and released between two frames: held for one frame, and up in the next, both at the lift.
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 20, 10), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 30, 10), kSameScale, kOutput);
    EXPECT_TRUE(pointer.held());
    pointer.FrameDone();
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 40, 10), kSameScale, kOutput);
    EXPECT_FALSE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(20.5f, 89.5f));
}

TEST(SdlPointerTest, OtherButtonsAndTouchEchoesAreIgnored) {
    SdlPointer pointer;
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kSameScale, kOutput);
    EXPECT_FALSE(pointer.held());
}

TEST(SdlPointerTest, FirstFingerIsThePointerUntilItLifts) {
    SdlPointer pointer;
    pointer.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), kSameScale, kOutput);
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(50.0f, 75.0f));
    pointer.FrameDone();

    pointer.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kSameScale, kOutput);
    pointer.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), kSameScale, kOutput);
    pointer.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), kSameScale, kOutput);
    pointer.Handle(Mouse(SDL_MOUSEMOTION, 190, 90), kSameScale, kOutput);
    EXPECT_TRUE(pointer.held());
    EXPECT_EQ(pointer.position(), Vector2(50.0f, 75.0f));

    pointer.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), kSameScale, kOutput);
    EXPECT_EQ(pointer.position(), Vector2(100.0f, 50.0f));
    pointer.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kSameScale, kOutput);
    EXPECT_FALSE(pointer.held());
}

TEST(SdlPointerTest, ReleaseLetsGoOfAHeldPointer) {
    SdlPointer pointer;
    pointer.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), kSameScale, kOutput);
    pointer.Release();
    EXPECT_FALSE(pointer.held());
    pointer.Handle(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), kSameScale, kOutput);  // a new finger is taken
    EXPECT_TRUE(pointer.held());
}

}  // namespace
