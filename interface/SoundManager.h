#pragma once
// The game's one sound object: a channel for effects, a channel for music, and the two persistent
// on/off switches. A switch that is off mutes its channel without stopping it.
#include <memory>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {
class AudioSource;
}

class SoundManager : public engine::Component {
public:
    inline static SoundManager* Instance = nullptr;  // set at creation, cleared when it goes

    // Settings store keys, booleans created as true at the first creation: sound effects on, music on.
    static constexpr const char* kSoundKey = "sound";
    static constexpr const char* kMusicKey = "music";

    std::vector<std::shared_ptr<const engine::AudioClip>> _sounds;       // effects by index
    std::vector<std::shared_ptr<const engine::AudioClip>> _musicTracks;  // music by index
    engine::AudioSource* soundSource = nullptr;  // created at creation when not configured
    engine::AudioSource* musicSource = nullptr;  // created looping at creation when not configured
    bool music = false;
    bool sound = false;

    bool IsMusicPlaying() const;
    void LoadSettings();
    void SaveSettings();
    void ToggleSound();
    void ToggleMusic();
    void PlayMusic(int track);
    void StopMusic();
    void PlaySound(int index);
    void PlaySound(std::shared_ptr<const engine::AudioClip> clip);  // cuts off the effect playing
    void StopSound();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::AudioSource* CreateChannel(bool loop);
};
