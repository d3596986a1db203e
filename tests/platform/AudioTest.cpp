/*
 * Tests loading clips from resource files and playing them through audio sources on the headless
 * backend. The helpers build a small WAV in memory, and the fixture writes it with a stub OGG into
 * a temporary resource folder before each test. Sources then play on their own channels while the
 * test world moves time forward, so a clip's end is reached without waiting for it. The clip cache
 * and the backend outlast each test, so both are cleared on either side of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/AudioBackend.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/ResourceFolder.h"
#include "support/TestWorld.h"

using engine::AudioClips;
using engine::AudioSource;
using engine::HeadlessAudioBackend;

namespace {

// Writes the lowest byte first, as RIFF files need on whatever machine runs the test: 8000 is
// 0x1F40 and becomes 40 1F 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// 16-bit mono PCM of the given length, with a "LIST" chunk before "data" as editors write it.
std::string Wav(float seconds, uint32_t rate = 8000) {
    // The cast cuts to whole samples before doubling, so the byte count is always even. 0.5 s at
    // 8000 Hz gives 4000 samples and 8000 bytes.
    const auto dataSize = static_cast<uint32_t>(seconds * static_cast<float>(rate)) * 2;
    std::string fmt;
    // The fields in order: format 1 for PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample.
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, rate);
    Put32(fmt, rate * 2);
    Put16(fmt, 2);
    Put16(fmt, 16);
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt + "LIST";
    // The size given is 3 although 4 bytes follow, because RIFF does not count the pad byte. A
    // reader that skips just 3 would miss the "data" chunk.
    Put32(body, 3);
    body += std::string("abc\0", 4);  // odd size, padded
    body += "data";
    Put32(body, dataSize);
    body += std::string(dataSize, '\0');
    std::string riff = "RIFF";
    // Counts what follows this field, so the first 8 bytes are left out: 8048 for the half-second
    // clip, of which 8000 are samples.
    Put32(riff, static_cast<uint32_t>(body.size()));
    return riff + body;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests reuse the same ids in new folders, so a clip left in the cache would hide the file
        // written below.
        AudioClips::ClearCache();
        backend().Reset();
        folder.Write("Sounds/Click.wav", Wav(0.5f));
        // The lengths are given because the text holds a zero byte, at which a plain literal would
        // end. The "OggS" mark is enough for the clip to load, without a known length.
        folder.Write("Sounds/Music.ogg", std::string("OggS\0\x02", 6) + std::string(40, '\0'));
    }
    void TearDown() override {
        AudioClips::ClearCache();
        backend().Reset();
    }
    static HeadlessAudioBackend& backend() { return HeadlessAudioBackend::Installed(); }
    AudioSource* MakeSource() {
        auto* source = world.scene().CreateObject("sound")->AddComponent<AudioSource>();
        // Leaves the start to the test, so that the history holds just the plays it asked for.
        source->playOnAwake = false;
        return source;
    }

    testsupport::ResourceFolder folder;
    testsupport::TestWorld world;
};

TEST_F(AudioTest, LoadsWavWithItsLengthAndOggWithoutAndSharesClips) {
    // The backslash is deliberate: the load with a forward slash below must return this same clip,
    // so both spellings lead to one cache entry.
    auto click = AudioClips::Load("Sounds\\Click");
    ASSERT_NE(click, nullptr);
    ASSERT_TRUE(click->length);
    // 8000 data bytes at 16000 bytes per second make 0.5 s; the LIST chunk must not count towards
    // it.
    EXPECT_FLOAT_EQ(*click->length, 0.5f);
    EXPECT_EQ(click->name, "Click");
    EXPECT_EQ(AudioClips::Load("Sounds/Click"), click);
    auto music = AudioClips::Load("Sounds/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->length);
    EXPECT_EQ(music->file, folder / "Sounds/Music.ogg");
}

TEST_F(AudioTest, RefusedAbsentAndUnreadableFilesGiveNullWithAnErrorLine) {
    folder.Write("Sounds/Broken.wav", "RIFF\x10\0\0\0WAVEdata\0\0\0\0");  // data before any format
    // The extension does not decide: without the "OggS" mark at its start the file is refused.
    folder.Write("Sounds/Fake.ogg", "ID3 not an ogg stream");
    testsupport::ExpectRefused([](const char* id) { return AudioClips::Load(id); },
                               {{"Sounds/None", "Audio clip not found: Sounds/None"},
                                {"Sounds/Broken", "Audio clip Sounds/Broken is not a readable WAV or OGG file"},
                                {"Sounds/Fake", "Audio clip Sounds/Fake is not a readable WAV or OGG file"},
                                {"../Sounds", "Refused resource id"}});
}

TEST_F(AudioTest, ASourcePlaysForTheClipsLengthAndAgainFromTheStart) {
    AudioSource* effects = MakeSource();
    effects->clip = AudioClips::Load("Sounds/Click");
    effects->volume = 0.7f;
    EXPECT_FALSE(effects->isPlaying());
    effects->Play();
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(backend().PlayingClip(effects->channel()), "Sounds/Click");
    // The clip lasts 0.5 s. Started again at 0.4 s it runs until 0.9 s, so it still plays at 0.8
    // s, where the first play would have ended, and is over at 0.95 s.
    world.Seconds(0.4f);
    effects->Play();  // cuts off the one still playing and starts anew
    world.Seconds(0.4f);
    EXPECT_TRUE(effects->isPlaying());
    world.Seconds(0.15f);
    EXPECT_FALSE(effects->isPlaying());
    // The play that was cut off stays in the history beside the one that replaced it.
    ASSERT_EQ(backend().history().size(), 2u);
    EXPECT_FLOAT_EQ(backend().history()[0].volume, 0.7f);
    EXPECT_FALSE(backend().history()[0].loop);
}

TEST_F(AudioTest, LoopsAndUnknownLengthsPlayUntilStoppedAndMuteDoesNotStop) {
    AudioSource* music = MakeSource();
    music->clip = AudioClips::Load("Sounds/Music");
    AudioSource* loop = MakeSource();
    loop->clip = AudioClips::Load("Sounds/Click");
    loop->loop = true;
    music->Play();
    loop->Play();
    music->SetMute(true);
    // Ten times the length of the click, so it can only still be playing because it loops. The
    // music has no loop flag and goes on because its length is unknown.
    world.Seconds(5);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(backend().IsMuted(music->channel()));
    EXPECT_FALSE(backend().IsMuted(loop->channel()));
    music->Play();  // mute stays on across plays
    EXPECT_TRUE(backend().IsMuted(music->channel()));
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    loop->gameObject().SetActive(false);  // disabling stops it
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabledAndTheCurrentBackendCanBeReplaced) {
    // Just counts the plays. It is declared outside the block below so that it outlives its time
    // as the installed backend.
    struct CountingBackend : engine::AudioBackend {
        int plays = 0;
        void Play(const engine::AudioClip&, int, bool, float) override { ++plays; }
        void Stop(int) override {}
        void SetMute(int, bool) override {}
        bool IsPlaying(int) const override { return false; }
    } counting;
    engine::GameObject* o = world.scene().CreateObject("music");
    // Inactive while it is put together, so the source is not enabled before it has a clip;
    // activating the object then starts the play.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = AudioClips::Load("Sounds/Music");
    o->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    {
        engine::ScopedService<engine::AudioBackend> installed(counting);
        // The source was created under the other backend, so this shows that the current one is
        // looked up at each play and not kept from the start.
        source->Play();
        EXPECT_EQ(counting.plays, 1);
    }
    // Compares addresses: the end of the block must bring back the very same backend object.
    EXPECT_EQ(&engine::Service<engine::AudioBackend>(), &backend());
}

}  // namespace
