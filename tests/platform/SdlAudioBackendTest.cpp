/*
 * Plays generated tones through an SdlAudioBackend and checks both what it reports and what it
 * puts out. WriteTone builds the WAV files, IsPlaying gives the state of a channel, and PeakNow
 * listens through an output tap whose callback runs on the audio thread and hands the loudest
 * sample back in g_peak. Playback runs in real time, so the tests wait with sleeps or with Within.
 * Without an audio device the fixture's tests are skipped.
 */
#include "platform/backends/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/AudioClip.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioClip;
using engine::SdlAudioBackend;

// Writes the low byte first, as WAV requires: 22050 is 0x5622, so four bytes come out as 22 56 00
// 00.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit sine tone.
AudioClip WriteTone(const std::filesystem::path& file, double seconds) {
    constexpr uint32_t kRate = 22050;
    const auto samples = static_cast<uint32_t>(seconds * kRate);
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of remaining header plus two per
    // sample, so 0.05 s gives 1102 samples and a size of 2240.
    Put(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    // The order is fixed: block length, PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample.
    Put(out, 16, 4), Put(out, 1, 2), Put(out, 1, 2), Put(out, kRate, 4), Put(out, kRate * 2, 4), Put(out, 2, 2),
        Put(out, 16, 2);
    out << "data";
    Put(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate) * 20000.0;
        // The cast through int16_t keeps a negative sample's two's complement in the low two
        // bytes: -2 is written as FE FF.
        Put(out, static_cast<uint32_t>(static_cast<int16_t>(v)), 2);
    }
    return {file.stem().string(), "Sounds/" + file.stem().string(), file, static_cast<float>(seconds)};
}

// The loudest sample the mixer has put out since the last reset, read on the audio thread.
std::atomic<int> g_peak{0};
void MeasurePeak(void* /*user*/, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    int peak = g_peak.load();
    // length is in bytes, hence half as many samples; widening to int first lets abs handle
    // -32768.
    for (int i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    g_peak = peak;
}

template <typename Condition>
bool Within(std::chrono::milliseconds limit, Condition condition) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that mixes without a sound card, unless one is chosen
        backend_ = SdlAudioBackend::Open();
        // A skip here also keeps the test body from running, so the tests can use backend_ without
        // a null check.
        if (!backend_) GTEST_SKIP() << "no audio device";
        long_ = WriteTone(folder_ / "Long.wav", 5.0);
        short_ = WriteTone(folder_ / "Short.wav", 0.05);
    }

    // Output peak over a while of mixing.
    int PeakNow() {
        // Cleared while no tap is installed, so that a peak from an earlier measurement does not
        // count in this one.
        g_peak = 0;
        backend_->SetOutputTap(MeasurePeak, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        backend_->SetOutputTap(nullptr, nullptr);
        return g_peak;
    }

    // Declared first and thus destroyed last, so the sound files outlive the backend that plays
    // them.
    testsupport::TempFolder folder_;
    std::unique_ptr<SdlAudioBackend> backend_;
    AudioClip long_;
    AudioClip short_;
};

TEST_F(SdlAudioBackendTest, ChannelsPlayAndStopIndependently) {
    backend_->Play(long_, 1, true, 1.0f);
    backend_->Play(long_, 2, false, 1.0f);
    EXPECT_TRUE(backend_->IsPlaying(1));
    EXPECT_TRUE(backend_->IsPlaying(2));
    backend_->Stop(1);
    EXPECT_FALSE(backend_->IsPlaying(1));
    EXPECT_TRUE(backend_->IsPlaying(2));
    backend_->Play(short_, 2, false, 1.0f);  // replaces the long clip on that channel
    // The limit is shorter than the 5 s clip, so the wait succeeds because the 0.05 s clip took
    // over, not because the long one ran out.
    EXPECT_TRUE(Within(std::chrono::seconds(3), [&] { return !backend_->IsPlaying(2); }));
    EXPECT_FALSE(backend_->IsPlaying(3));  // never played
}

TEST_F(SdlAudioBackendTest, ManyChannelsGetMixerChannelsAndKeepThem) {
    for (int channel = 1; channel <= 20; ++channel) backend_->Play(long_, channel, true, 0.1f);
    for (int channel = 1; channel <= 20; ++channel) EXPECT_TRUE(backend_->IsPlaying(channel)) << channel;
    backend_->Stop(5);
    backend_->Play(long_, 21, true, 0.1f);  // takes the freed mixer channel, and 5 stays stopped
    EXPECT_FALSE(backend_->IsPlaying(5));
    EXPECT_TRUE(backend_->IsPlaying(21));
}

TEST_F(SdlAudioBackendTest, MuteSilencesWithoutStoppingAndOutlastsAPlay) {
    backend_->Play(long_, 1, true, 1.0f);
    EXPECT_GT(PeakNow(), 5000);
    backend_->SetMute(1, true);
    // The second Play starts the clip on a muted channel: the mute belongs to the channel number,
    // so the peak stays 0 while IsPlaying is true.
    backend_->Play(long_, 1, true, 1.0f);
    EXPECT_TRUE(backend_->IsPlaying(1));
    EXPECT_EQ(PeakNow(), 0);
    backend_->SetMute(1, false);
    EXPECT_GT(PeakNow(), 5000);
}

TEST_F(SdlAudioBackendTest, UndecodableClipIsLoggedAndNotPlayed) {
    std::ofstream(folder_ / "Broken.wav") << "RIFF nonsense";
    const AudioClip broken{"Broken", "Sounds/Broken", folder_ / "Broken.wav", 1.0f};
    engine::Log::ClearCapture();
    backend_->Play(broken, 1, false, 1.0f);
    backend_->Play(broken, 1, false, 1.0f);
    EXPECT_FALSE(backend_->IsPlaying(1));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Cannot decode the audio clip Sounds/Broken"));
    EXPECT_EQ(engine::Log::Captured().size(), 1u);  // decoded (and failed) once
}

TEST_F(SdlAudioBackendTest, TheShippedOggVorbisMusicDecodesAndIsHeard) {
    const auto music = engine::AudioClips::Load("Sounds/Music");
    ASSERT_TRUE(music);
    ASSERT_EQ(music->file.extension(), ".ogg");
    engine::Log::ClearCapture();
    backend_->Play(*music, 1, true, 1.0f);
    EXPECT_TRUE(backend_->IsPlaying(1));
    EXPECT_GT(PeakNow(), 0);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Cannot decode"));
}

TEST_F(SdlAudioBackendTest, AnUndecodableOggVorbisClipIsLoggedAndNotPlayed) {
    std::ofstream(folder_ / "Broken.ogg") << "OggS nonsense";
    const AudioClip broken{"Broken", "Sounds/Broken", folder_ / "Broken.ogg", 1.0f};
    engine::Log::ClearCapture();
    backend_->Play(broken, 1, true, 1.0f);
    EXPECT_FALSE(backend_->IsPlaying(1));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Cannot decode the audio clip Sounds/Broken"));
}

TEST_F(SdlAudioBackendTest, TakeOverContinuesWhatTheHeadlessBackendPlayed) {
    const std::filesystem::path savedRoot = engine::Resources::Root();
    engine::Resources::SetRoot(folder_.path());
    std::filesystem::create_directories(folder_ / "Sounds");
    WriteTone(folder_ / "Sounds" / "Music.wav", 5.0);
    // Cleared after the root changes and again before it is restored, so that a Sounds/Music
    // cached under one root is not taken for the other's.
    engine::AudioClips::ClearCache();
    const auto music = engine::AudioClips::Load("Sounds/Music");
    ASSERT_TRUE(music);
    engine::HeadlessAudioBackend before;
    before.Play(*music, 1, true, 1.0f);
    before.SetMute(2, true);
    before.Play(*music, 2, true, 1.0f);
    before.Play(*music, 3, true, 1.0f);
    before.Stop(3);

    backend_->TakeOver(before);
    EXPECT_TRUE(backend_->IsPlaying(1));
    EXPECT_TRUE(backend_->IsPlaying(2));
    EXPECT_FALSE(backend_->IsPlaying(3));
    // Channel 1 is the one audible source, so silence after stopping it shows that the mute of
    // channel 2 was carried over.
    backend_->Stop(1);
    EXPECT_EQ(PeakNow(), 0);  // only the muted channel plays on
    engine::AudioClips::ClearCache();
    engine::Resources::SetRoot(savedRoot);
}

TEST(SdlAudioBackendOpenTest, WithoutADeviceItSaysSoOnceAndGivesNothing) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable.
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Log::ClearCapture();
    EXPECT_EQ(SdlAudioBackend::Open(), nullptr);
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Sound is not available"));
    if (saved) setenv("SDL_AUDIODRIVER", previous.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
