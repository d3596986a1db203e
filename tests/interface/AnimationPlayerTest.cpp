// Linked into a program of its own and driven: its animation lookup is a template that the component
// header only declares, and an optimised build keeps no stray copy of it elsewhere.
#include "interface/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/TempFolder.h"

TEST(AnimationPlayer, PlaysItsObjectsDefaultClipWhenAskedOnceItHasStarted) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    engine::GameObject* object = engine.scene().CreateObject("Figure");
    auto* animation = object->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->clip = std::make_shared<engine::AnimationClip>();
    animation->clip->name = "Wave";
    animation->clip->length = 1.0f;
    auto* player = object->AddComponent<AnimationPlayer>();

    player->Play();  // before its first frame it has no animation yet
    EXPECT_FALSE(animation->isPlaying());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(player->anim, animation);
    EXPECT_FALSE(animation->isPlaying());
    player->Play();
    EXPECT_TRUE(animation->IsPlaying("Wave"));
}

TEST(AnimationPlayer, AnObjectWithoutAnimationPlaysNothing) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    auto* player = engine.scene().CreateObject("Still")->AddComponent<AnimationPlayer>();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(player->anim, nullptr);
    player->Play();
}
