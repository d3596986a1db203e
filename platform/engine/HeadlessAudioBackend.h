#pragma once
// Sound without a device: records every play, and treats a clip as playing for its length on the
// unscaled clock (looping or of unknown length: until stopped), so tests can check what was heard.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AudioBackend.h"

namespace engine {

class HeadlessAudioBackend : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;  // resource path
        int channel;
        bool loop;
        float volume;
        double at;         // unscaled seconds since start
    };

    void Play(const AudioClip& clip, int channel, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetMute(int channel, bool muted) override;
    bool IsPlaying(int channel) const override;

    bool IsMuted(int channel) const;
    // The resource path of the clip the channel plays now.
    std::optional<std::string> PlayingClip(int channel) const;
    const std::vector<PlayRecord>& history() const { return history_; }
    void Reset();

    // The installed backend, which must be a headless one (tests).
    static HeadlessAudioBackend& Installed();

private:
    struct Channel {
        std::string clip;
        std::optional<float> length;
        bool loop = false;
        bool playing = false;
        bool muted = false;
        double startedAt = 0.0;
    };

    std::map<int, Channel> channels_;
    std::vector<PlayRecord> history_;
};

}  // namespace engine
