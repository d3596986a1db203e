/*
 * Checks that a callback set on the shared probe during one engine's life is gone from
 * GameProbe::Instance() once the next engine has been constructed.
 */
#include "app/GameProbe.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "support/TempFolder.h"

TEST(GameProbe, EveryEngineStartsWithAnEmptyProbeOfItsOwn) {
    testsupport::TempFolder dir;
    {
        engine::Engine first({dir.path()});
        GameProbe::Instance().currentLevel = [] { return std::string("L7"); };
        EXPECT_EQ(GameProbe::Instance().currentLevel(), "L7");
    }
    engine::Engine second({dir.path()});
    EXPECT_FALSE(GameProbe::Instance().currentLevel);
}
