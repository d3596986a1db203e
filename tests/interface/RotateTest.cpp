/*
 * Turns an object for one second in sixty frames and checks that its y angle goes from 20 to 120
 * while x and z stay put.
 */
#include <gtest/gtest.h>

#include "interface/Rotate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/TempFolder.h"

TEST(Rotate, TurnsAHundredDegreesASecondAboutTheVerticalAxisOnly) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    engine::GameObject* object = engine.scene().CreateObject("Spinner");
    object->transform().localEulerAngles = {10, 20, 30};
    object->AddComponent<Rotate>();
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.f);
    const engine::Vector3 angles = object->transform().localEulerAngles;
    EXPECT_FLOAT_EQ(angles.x, 10);
    // The looser tolerance allows for rounding summed over sixty steps.
    EXPECT_NEAR(angles.y, 120, 1e-3);
    EXPECT_FLOAT_EQ(angles.z, 30);
}
