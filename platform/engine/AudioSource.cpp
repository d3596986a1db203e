/*
 * Forwards playback to the registered AudioBackend under one channel number taken at construction;
 * the backend knows what is playing, while this object keeps the settings.
 */
#include "platform/engine/AudioSource.h"

#include "platform/engine/AudioBackend.h"
#include "platform/engine/Serial.h"
#include "platform/engine/ServiceRegistry.h"

namespace engine {

AudioSource::AudioSource() : channel_(NextSerial<AudioSource, int>()) {}

// Needs the backend still registered, which holds in Engine's teardown because the scene goes
// before the services.
AudioSource::~AudioSource() { Service<AudioBackend>().Stop(channel_); }

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Service<AudioBackend>().SetMute(channel_, mute);
}

void AudioSource::Play() {
    if (!clip) return;
    AudioBackend& backend = Service<AudioBackend>();
    backend.SetMute(channel_, mute_);
    backend.Play(*clip, channel_, loop, volume);
}

void AudioSource::Stop() { Service<AudioBackend>().Stop(channel_); }

bool AudioSource::isPlaying() const { return Service<AudioBackend>().IsPlaying(channel_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
