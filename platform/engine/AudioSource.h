#pragma once
// Plays a clip through the current audio backend on a channel of its own.
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // applied at Play
    bool playOnAwake = true;  // play whenever the component is enabled

    bool mute() const { return mute_; }
    void SetMute(bool mute);  // silences without stopping

    void Play();  // from the beginning; nothing without a clip
    void Stop();
    bool isPlaying() const;
    int channel() const { return channel_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int channel_;
    bool mute_ = false;
};

}  // namespace engine
