/*
 * Plays effects and music on two audio sources and keeps the two switches in the settings store.
 * The store is the reference: a toggle flips the field, saves it and loads it back, and loading is
 * what mutes or unmutes the sources. Awake must run before anything else, as it creates the
 * missing sources and the stored switches that the other methods use unchecked.
 */
#include "interface/SoundManager.h"

#include <cstddef>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"

namespace {

// An index past the configured clips is a configuration fault: an error line, and nothing plays.
bool HasClip(const std::vector<std::shared_ptr<const engine::AudioClip>>& clips, int index, const char* what) {
    // With three clips only indexes 0 to 2 pass, and an empty slot fails like a bad index.
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size() || !clips[index]) {
        engine::Log::Error("SoundManager: no {0} configured at index {1}", what, index);
        return false;
    }
    return true;
}

// Named after the new state, through the analytics router when there is one.
void ReportToggle(const char* event) {
    if (auto* analytics = SDK::Analytics::AnalyticsController::Instance()) analytics->ReportEvent(event);
}

}  // namespace

void SoundManager::Awake() {
    Instance = this;
    sound = false;
    if (!soundSource) soundSource = CreateChannel(false);
    if (!musicSource) musicSource = CreateChannel(true);
    engine::SettingsStore& prefs = engine::Prefs();
    engine::SettingsStore::WriteGroup switches(prefs);
    // Only a missing key gets the default, so a choice the player made earlier survives the next
    // start.
    if (!prefs.HasKey(kSoundKey)) prefs.SetInt(kSoundKey, 1);
    if (!prefs.HasKey(kMusicKey)) prefs.SetInt(kMusicKey, 1);
    prefs.Save();
    // Comes after both sources exist, since loading sets their mute.
    LoadSettings();
}

void SoundManager::OnDestroy() {
    // If a later manager has taken over Instance, it stays.
    if (Instance == this) Instance = nullptr;
}

engine::AudioSource* SoundManager::CreateChannel(bool loop) {
    auto* channel = gameObject().AddComponent<engine::AudioSource>();
    channel->playOnAwake = false;
    channel->loop = loop;
    return channel;
}

void SoundManager::LoadSettings() {
    const engine::SettingsStore& prefs = engine::Prefs();
    sound = prefs.GetInt(kSoundKey) != 0;
    music = prefs.GetInt(kMusicKey) != 0;
    soundSource->SetMute(!sound);
    musicSource->SetMute(!music);
}

void SoundManager::SaveSettings() {
    engine::SettingsStore& prefs = engine::Prefs();
    engine::SettingsStore::WriteGroup switches(prefs);
    prefs.SetInt(kSoundKey, sound ? 1 : 0);
    prefs.SetInt(kMusicKey, music ? 1 : 0);
    prefs.Save();
}

void SoundManager::ToggleSound() {
    sound = !sound;
    ReportToggle(sound ? "sounds_on" : "sounds_off");
    // Saving must precede loading, which would otherwise bring back the old value from the store.
    SaveSettings();
    LoadSettings();
}

void SoundManager::ToggleMusic() {
    music = !music;
    ReportToggle(music ? "music_on" : "music_off");
    SaveSettings();
    LoadSettings();
}

bool SoundManager::IsMusicPlaying() const { return musicSource->isPlaying(); }

void SoundManager::PlayMusic(int track) {
    // Stopping comes before the index check, so a bad track number leaves silence rather than the
    // earlier track.
    StopMusic();
    if (!HasClip(_musicTracks, track, "music track")) return;
    musicSource->clip = _musicTracks[track];
    musicSource->Play();
}

void SoundManager::StopMusic() {
    if (!_musicTracks.empty()) musicSource->Stop();
}

void SoundManager::PlaySound(int index) {
    if (HasClip(_sounds, index, "sound")) PlaySound(_sounds[index]);
}

void SoundManager::PlaySound(std::shared_ptr<const engine::AudioClip> clip) {
    soundSource->clip = std::move(clip);
    soundSource->Play();
}

void SoundManager::StopSound() {
    if (!_sounds.empty()) soundSource->Stop();
}
