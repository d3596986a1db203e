#include "platform/engine/AudioSource.h"

#include "platform/engine/AudioBackend.h"

namespace engine {
namespace {

int NextChannel() {
    static int next = 0;
    return ++next;
}

}  // namespace

AudioSource::AudioSource() : channel_(NextChannel()) {}

AudioSource::~AudioSource() { AudioBackend::Current().Stop(channel_); }

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    AudioBackend::Current().SetMute(channel_, mute);
}

void AudioSource::Play() {
    if (!clip) return;
    AudioBackend& backend = AudioBackend::Current();
    backend.SetMute(channel_, mute_);
    backend.Play(*clip, channel_, loop, volume);
}

void AudioSource::Stop() { AudioBackend::Current().Stop(channel_); }

bool AudioSource::isPlaying() const { return AudioBackend::Current().IsPlaying(channel_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
