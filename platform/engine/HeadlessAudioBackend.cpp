/*
 * Simulates playback by bookkeeping: Play stamps a channel with the clip, its length and the
 * current time, and IsPlaying compares the time elapsed since with that length. No timer ends a
 * clip, so the playing flag stays set until Stop or Reset, and IsPlaying is what tells whether the
 * sound still runs.
 */
#include "platform/engine/HeadlessAudioBackend.h"

#include "platform/engine/ServiceRegistry.h"

#include "platform/engine/AudioClip.h"
#include "platform/engine/Time.h"

namespace engine {

void HeadlessAudioBackend::Play(const AudioClip& clip, int channel, bool loop, float volume) {
    const double now = Time::RealtimeSinceStartupAsDouble();
    // The muted flag is left as it was, so a mute outlasts a change of clip.
    Channel& c = channels_[channel];
    c.clip = clip.resourcePath;
    c.length = clip.length;
    c.loop = loop;
    c.playing = true;
    c.startedAt = now;
    history_.push_back({clip.resourcePath, channel, loop, volume, now});
}

void HeadlessAudioBackend::Stop(int channel) {
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.playing = false;
}

void HeadlessAudioBackend::SetMute(int channel, bool muted) { channels_[channel].muted = muted; }

bool HeadlessAudioBackend::IsPlaying(int channel) const {
    const auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second.playing) return false;
    const Channel& c = it->second;
    // A 2 second clip started at 5.0 plays until just before 7.0.
    return c.loop || !c.length || Time::RealtimeSinceStartupAsDouble() - c.startedAt < *c.length;
}

bool HeadlessAudioBackend::IsMuted(int channel) const {
    const auto it = channels_.find(channel);
    return it != channels_.end() && it->second.muted;
}

std::optional<std::string> HeadlessAudioBackend::PlayingClip(int channel) const {
    if (!IsPlaying(channel)) return std::nullopt;
    return channels_.at(channel).clip;
}

void HeadlessAudioBackend::Reset() {
    channels_.clear();
    history_.clear();
}

HeadlessAudioBackend& HeadlessAudioBackend::Installed() {
    // The reference cast throws std::bad_cast if another kind of backend is installed.
    return dynamic_cast<HeadlessAudioBackend&>(Service<AudioBackend>());
}

}  // namespace engine
