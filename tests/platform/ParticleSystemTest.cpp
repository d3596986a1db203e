/*
 * Checks a burst of particles over its life: emission, flight, death, looping, stopping and
 * clearing. The fixture builds a system whose numbers are small enough to follow by hand, and each
 * test then steps the world by frames or seconds and reads the live particles back. Settings
 * changed after MakeSystem still count, because the first burst comes with the first frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "support/TestWorld.h"

using engine::Particle;
using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Systems made with the same seed must behave alike; the seed is set while the object is still
    // inactive, before playing starts.
    ParticleSystem* MakeSystem(uint32_t seed = 7) {
        engine::GameObject* o = world.scene().CreateObject("confetti");
        o->SetActive(false);  // configured before it plays on enable
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->burstCount = 30;
        ps->startLifetime = 0.5f;
        ps->startColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        ps->randomSeed = seed;
        o->transform().localPosition = {2, 3, 0};
        o->SetActive(true);
        return ps;
    }
    testsupport::TestWorld world;
};

TEST_F(ParticleSystemTest, BurstsFromTheObjectFliesFallsAndDies) {
    ParticleSystem* ps = MakeSystem();
    ps->duration = 0.25f;  // shorter than the particles' lives
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    world.Frame();
    ASSERT_EQ(ps->particleCount(), 30);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, (engine::Vector3{2, 3, 0}));
        EXPECT_GE(p.velocity.Magnitude(), ps->startSpeedMin - 1e-4f);
        EXPECT_LE(p.velocity.Magnitude(), ps->startSpeedMax + 1e-4f);
    }
    const Particle first = ps->particles()[0];
    // Six frames make an age of 0.1 s, and 0.1 / 0.5 gives the 0.2 expected below.
    world.Frames(6);
    const Particle later = ps->particles()[0];
    EXPECT_LT(later.velocity.y, first.velocity.y);  // gravity
    EXPECT_NE(later.position, first.position);
    EXPECT_NEAR(later.normalizedAge(), 0.2f, 1e-4f);

    // Now at about 0.3 s, past the duration of 0.25 but within the lifetime of 0.5. The next step
    // goes to about 0.55 s, when the particles are dead.
    world.Seconds(0.2f);
    EXPECT_TRUE(ps->isPlaying());  // the cycle is over, its particles are not
    EXPECT_EQ(ps->particleCount(), 30);
    world.Seconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, TheSeedMakesRunsRepeatable) {
    ParticleSystem* a = MakeSystem(7);
    ParticleSystem* b = MakeSystem(7);
    ParticleSystem* c = MakeSystem(8);
    world.Frames(3);
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
        EXPECT_EQ(a->particles()[i].color, b->particles()[i].color);
    }
    EXPECT_NE(a->particles()[0].velocity, c->particles()[0].velocity);
}

TEST_F(ParticleSystemTest, LoopsRepeatTheBurstUntilStoppedAndClearEmpties) {
    ParticleSystem* ps = MakeSystem();
    ps->looping = true;
    ps->duration = 0.25f;
    // Long enough that no particle dies during the test, so the counts show emission alone: 30
    // from the first burst and 30 from the one after 0.25 s.
    ps->startLifetime = 10;
    world.Frame();
    world.Seconds(0.26f);
    EXPECT_EQ(ps->particleCount(), 60);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    world.Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 60);  // no more emission, the live ones fly on
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
