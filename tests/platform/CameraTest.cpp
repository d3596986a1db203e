/*
 * Checks a camera's conversions between screen, viewport and world points, the choice of the main
 * camera, and how Input turns a held flag into presses and releases. The fixture sets the shared
 * screen size to 540 by 960 before and after a camera test, because the conversions depend on it
 * and one test changes it. The Input test needs no world and resets the shared pointer state
 * itself.
 */
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "support/ExpectNear.h"
#include "support/TestWorld.h"

using engine::Camera;
using engine::GameObject;
using engine::Input;
using engine::Screen;
using engine::Vector3;
using testsupport::ExpectNear;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(540, 960); }

    Camera* MakeCamera(Vector3 position, float turn = 0.0f) {
        engine::GameObject* o = world.scene().CreateObject("Main Camera");
        o->transform().localPosition = position;
        o->transform().localEulerAngles.z = turn;
        return o->AddComponent<Camera>();
    }

    testsupport::TestWorld world;
};

TEST_F(CameraTest, MapsTheScreenOntoTheOrthographicView) {
    Camera* cam = MakeCamera({2, -1, -10});
    cam->orthographicSize = 4;
    // orthographicSize is half the visible height, so half the width is 4 * 540 / 960 = 2.25. The
    // bottom left corner is then x = 2 - 2.25 = -0.25 and y = -1 - 4 = -5, and a screen z of 10
    // counts forward from the camera at -10 to world 0.
    const float halfWidth = 4 * 540.0f / 960.0f;
    ExpectNear(cam->ScreenToWorldPoint({270, 480, 0}), {2, -1, -10});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {2 - halfWidth, -5, 0});
    ExpectNear(cam->ScreenToWorldPoint({540, 960, 0}), {2 + halfWidth, 3, -10});
    ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 0}), {2 + halfWidth, -1, -10});
    ExpectNear(cam->WorldToScreenPoint({2, 3, 0}), {270, 960, 10});
}

TEST_F(CameraTest, ConversionsRoundTripForTurnedCamerasAndOtherScreens) {
    for (float turn : {0.0f, 30.0f, -90.0f}) {
        // The unturned pass has a screen 540 wide, so the points at x = 1280 and 640 lie outside
        // it: conversions must extrapolate, not clamp.
        Screen::SetSize(turn == 0.0f ? 540 : 1280, 720);
        Camera* cam = MakeCamera({-3, 7, -10}, turn);
        for (Vector3 screen : {Vector3{0, 0, 0}, Vector3{123, 456, 10}, Vector3{1280, 720, 0}, Vector3{640, 1, 3}}) {
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen);
        }
        GameObject::Destroy(&cam->gameObject());
        world.Frame();
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOfTheCurrentScene) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({});
    Camera* second = MakeCamera({});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Input, ReportsDownHeldAndUpOfThePrimaryPointer) {
    Input::Reset();
    struct Step {
        bool held;
        bool down, hold, up;
    };
    // Five frames: idle, pressed, still held, released, idle. Down and up each last one frame.
    const Step steps[] = {{false, false, false, false}, {true, true, true, false}, {true, false, true, false},
                          {false, false, false, true}, {false, false, false, false}};
    float x = 0;
    for (const Step& s : steps) {
        Input::BeginFrame(s.held, {x, 2 * x});
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.down) << x;
        EXPECT_EQ(Input::GetMouseButton(0), s.hold) << x;
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.up) << x;
        EXPECT_FALSE(Input::GetMouseButton(1));
        EXPECT_EQ(Input::mousePosition(), (Vector3{x, 2 * x, 0}));
        x += 10;
    }
    Input::Reset();
}

}  // namespace
