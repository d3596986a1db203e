/*
 * Drives the sound manager inside a real engine and checks what it leaves behind in three places:
 * the stored "sound" and "music" switches, the headless audio backend's channel state and play
 * history, and the analytics events in the log. Each fixture test calls Create itself, so it can
 * prepare the store before the manager exists. The backend is shared by the whole process, so the
 * fixture resets it before and after each test. The last test builds its own engine, because it
 * has to outlive it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interface/SoundManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/StartedAnalytics.h"
#include "support/TempFolder.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the audio reference is already bound.
    // Without the reset, plays from an earlier test would upset checks such as the history size of
    // exactly 2.
    SoundManagerTest() { audio.Reset(); }
    ~SoundManagerTest() override { audio.Reset(); }

    // The index tests rely on this order: 0 is Solved, 1 and 3 are Fail, 2 is Click, and music has
    // index 0 alone. The clips are assigned after AddComponent returns, by which time the manager
    // has already taken up its switches.
    SoundManager* Create() {
        auto* manager = engine.scene().CreateObject("Sound")->AddComponent<SoundManager>();
        manager->_sounds = {Clip("Sounds/Solved"), Clip("Sounds/Fail"), Clip("Sounds/Click"), Clip("Sounds/Fail")};
        manager->_musicTracks = {Clip("Sounds/Music")};
        return manager;
    }
    // A failed load is reported with its path but does not end the test; the null clip still goes
    // into the list.
    static std::shared_ptr<const engine::AudioClip> Clip(const char* path) {
        auto clip = engine::AudioClips::Load(path);
        EXPECT_TRUE(clip) << path;
        return clip;
    }
    // Keeps the log's order, so a caller can remember the size beforehand and compare just the
    // names added after it.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : engine::Service<engine::EventLog>().Events()) {
            if (e.service == "analytics" && e.kind == "event") names.push_back(e.name);
        }
        return names;
    }
    // Asks the backend by channel rather than the source, which proves that the mute really
    // reached the output.
    bool Muted(const engine::AudioSource* source) const { return audio.IsMuted(source->channel()); }

    // Members are destroyed in reverse order, so the folder must stay ahead of the engine that
    // works in it.
    testsupport::TempFolder dir;
    engine::Engine engine{{dir.path()}};
    SDK::Analytics::AnalyticsController* analytics = testsupport::StartedAnalytics(engine);  // the reports go through it
    engine::HeadlessAudioBackend& audio = engine::HeadlessAudioBackend::Installed();
};

}  // namespace

TEST_F(SoundManagerTest, FreshStoreSwitchesBothOn) {
    SoundManager* manager = Create();
    EXPECT_EQ(SoundManager::Instance, manager);
    // The fallback of -1 tells a key that was never written from one stored as 0.
    EXPECT_EQ(engine.prefs().GetInt("sound", -1), 1);
    EXPECT_EQ(engine.prefs().GetInt("music", -1), 1);
    EXPECT_TRUE(manager->sound);
    EXPECT_TRUE(manager->music);
    EXPECT_FALSE(Muted(manager->soundSource));
    EXPECT_FALSE(Muted(manager->musicSource));
}

TEST_F(SoundManagerTest, StoredSwitchesAreKeptAndAnOffChannelStillPlays) {
    // Must come before Create, because the manager takes up the stored switches as it is created.
    engine.prefs().SetInt("sound", 0);
    SoundManager* manager = Create();
    EXPECT_EQ(engine.prefs().GetInt("sound"), 0);
    EXPECT_FALSE(manager->sound);
    EXPECT_TRUE(Muted(manager->soundSource));
    manager->PlaySound(0);
    EXPECT_EQ(audio.PlayingClip(manager->soundSource->channel()), "Sounds/Solved");
}

TEST_F(SoundManagerTest, TogglesMuteWithoutStoppingAndReportEachChange) {
    struct Case {
        const char* key;
        std::function<void(SoundManager&)> toggle;
        // A function rather than a pointer, since the table is built before the manager and its
        // sources exist.
        std::function<engine::AudioSource*(SoundManager&)> channel;
        std::function<void(SoundManager&)> play;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"music", &SoundManager::ToggleMusic, [](SoundManager& m) { return m.musicSource; },
         [](SoundManager& m) { m.PlayMusic(0); }, {"music_off", "music_on"}},
        {"sound", &SoundManager::ToggleSound, [](SoundManager& m) { return m.soundSource; },
         [](SoundManager& m) { m.PlaySound(0); }, {"sounds_off", "sounds_on"}},
    };
    SoundManager* manager = Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The log keeps growing across the rows: the sound row starts after the two music events
        // and must compare just its own.
        const std::size_t before = EventNames().size();
        c.play(*manager);
        engine::AudioSource* channel = c.channel(*manager);

        c.toggle(*manager);
        EXPECT_EQ(engine.prefs().GetInt(c.key, -1), 0);
        EXPECT_TRUE(Muted(channel));
        EXPECT_TRUE(channel->isPlaying());

        c.toggle(*manager);
        EXPECT_EQ(engine.prefs().GetInt(c.key, -1), 1);
        EXPECT_FALSE(Muted(channel));
        EXPECT_TRUE(channel->isPlaying());
        // Both iterators below must come from one vector, and each EventNames call returns a new
        // one.
        const std::vector<std::string> names = EventNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + before, names.end()), c.events);
    }
}

TEST_F(SoundManagerTest, ANewEffectCutsOffThePreviousOne) {
    SoundManager* manager = Create();
    manager->PlaySound(0);
    manager->PlaySound(2);
    EXPECT_EQ(audio.PlayingClip(manager->soundSource->channel()), "Sounds/Click");
    // The channel knows just the latest clip; the history shows that the first one was started
    // too.
    EXPECT_EQ(audio.history().size(), 2u);
    manager->StopSound();
    EXPECT_FALSE(manager->soundSource->isPlaying());
}

TEST_F(SoundManagerTest, MusicLoopsUntilStoppedAndAMissingClipPlaysNothing) {
    SoundManager* manager = Create();
    manager->PlayMusic(0);
    // 600 frames of 1/60 s make ten seconds. The loop flag is checked as well, since still playing
    // would not by itself prove a loop.
    for (int i = 0; i < 600; ++i) engine.Frame(1 / 60.f);
    EXPECT_TRUE(manager->IsMusicPlaying());
    EXPECT_TRUE(audio.history().back().loop);
    manager->StopMusic();
    EXPECT_FALSE(manager->IsMusicPlaying());

    // Drops earlier lines so that the searches below find just what these two calls log. Index 7
    // lies past the four sounds and -1 before the first track, which covers both ends of the
    // range.
    engine::Log::ClearCapture();
    manager->PlaySound(7);
    manager->PlayMusic(-1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no sound configured at index 7"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no music track configured at index -1"));
    EXPECT_FALSE(manager->soundSource->isPlaying());
    EXPECT_FALSE(manager->IsMusicPlaying());
}

TEST_F(SoundManagerTest, InstanceGoesWithItsObject) {
    SoundManager* manager = Create();
    engine::GameObject::Destroy(&manager->gameObject());
    // The check waits for a whole frame, so the test does not demand that the object goes inside
    // the Destroy call.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

// Tests and the executable start many engines in one process: none may find the sound manager of one gone.
TEST(SoundManagerInstance, GoesWithTheEngineEvenWhenCarriedOverScenes) {
    testsupport::TempFolder dir;
    {
        // The inner block ends the engine's life before the last check, while the folder outside
        // is still there.
        engine::Engine engine({dir.path()});
        engine::GameObject* object = engine.scene().CreateObject("SoundManager");
        engine::SceneManager::CarryOver(object);
        auto* manager = object->AddComponent<SoundManager>();
        engine.Frame(1 / 60.f);
        EXPECT_EQ(SoundManager::Instance, manager);
    }
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

