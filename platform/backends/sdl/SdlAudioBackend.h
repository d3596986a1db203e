#pragma once
// Sound through SDL_mixer. Every engine channel (one per AudioSource) is bound to a mixer channel
// while it plays; a mixer channel whose sound has ended is free for the next play. Clips are decoded
// once and kept.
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
    // The default output device, or null — with one log line — when none can be opened; the caller
    // then keeps the headless backend, so the game runs on silently.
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

private:
    struct Channel {
        int mixer = -1;  // the mixer channel it last played on
        int volume = MIX_MAX_VOLUME;
        bool muted = false;
    };

    SdlAudioBackend() = default;
    Mix_Chunk* Decoded(const AudioClip& clip);
    int FreeMixerChannel();
    bool Owns(int channel, const Channel& state) const;
    void ApplyVolume(const Channel& state) const;

    std::map<int, Channel> channels_;
    std::vector<int> owners_;  // the engine channel on each mixer channel
    std::map<std::filesystem::path, ChunkPtr> decoded_;
};

}  // namespace engine
