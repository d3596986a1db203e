#pragma once
// Sound through SDL's own audio device and mixing. Every engine channel (one per AudioSource) is a voice
// while it plays; voices are summed with their volume on SDL's audio thread. Clips are decoded once
// (WAV by SDL, Ogg Vorbis by stb's decoder) into the device's format and kept.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/backends/sdl/SdlHandles.h"
#include "platform/engine/AudioBackend.h"

namespace engine {

class HeadlessAudioBackend;

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kMaxVolume = SDL_MIX_MAXVOLUME;
    // Called on the audio thread with each buffer the device takes, after every voice is mixed in.
    using OutputTap = void (*)(void* user, Uint8* stream, int length);

    // The default output device, or null — with one log line — when none can be opened; the caller
    // then keeps the headless backend, so the game runs on silently. The window opens it on a worker
    // thread while its frames go on: it touches nothing but SDL's audio subsystem.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Continues what another backend was playing (from the start of each clip), with its mute states.
    void TakeOver(const HeadlessAudioBackend& before);

    void Play(const AudioClip& clip, int channel, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetMute(int channel, bool muted) override;
    bool IsPlaying(int channel) const override;

    // A meter on what goes out; null removes it.
    void SetOutputTap(OutputTap tap, void* user);

private:
    using Samples = std::vector<int16_t>;  // interleaved frames in the device's format
    struct Voice {
        std::shared_ptr<const Samples> samples;  // null once stopped
        std::size_t position = 0;                // in samples
        bool loop = false;
        int volume = kMaxVolume;
        bool muted = false;
    };

    SdlAudioBackend() = default;
    static void MixInto(void* backend, Uint8* stream, int length);
    void Mix(Uint8* stream, int length);
    std::shared_ptr<const Samples> Decoded(const AudioClip& clip);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};  // what the device plays
    std::map<int, Voice> voices_;  // shared with the audio thread: changed only under the device's lock
    OutputTap tap_ = nullptr;
    void* tapUser_ = nullptr;
    std::map<std::filesystem::path, std::shared_ptr<const Samples>> decoded_;  // main thread; null: undecodable
};

}  // namespace engine
