#pragma once
// Where sound goes. Each AudioSource plays on a channel of its own; a channel plays one clip at a time
// and a new Play on it replaces what it played. Muting silences a channel without stopping it and stays
// set across plays.
namespace engine {

struct AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Play(const AudioClip& clip, int channel, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetMute(int channel, bool muted) = 0;
    virtual bool IsPlaying(int channel) const = 0;
};

}  // namespace engine
