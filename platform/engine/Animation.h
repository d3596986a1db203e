#pragma once
// Plays clips on its object, advanced in Update with scaled time. Each added clip gets a state by name.
//
// Playback starts at time 0 in the frame Play is called and moves on from the next frame, whatever the
// order of components. Every update samples the clip's tracks at the wrapped clip time and fires each
// notification whose time playback has crossed, exactly once per crossing, the start (time 0) and the end
// included. A notification later than the clip's length still fires when playback reaches it: a Once clip
// holds its last pose and plays on until its length and its last notification have passed, then stops;
// in a Loop clip it fires again every length seconds after. ClampForever holds its end and plays on;
// Loop and PingPong run until stopped (PingPong fires only notifications within its length).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"

namespace engine {

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    int layer = 0;       // Play with StopSameLayer stops only the states of the same layer
    float speed = 1.0f;  // multiplies the frame time
    double time = 0.0;   // seconds of playback since Play (the clip time shown is wrapped by the clip's mode)
};

class Animation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;         // play the default clip whenever the component is enabled

    // Adds (or replaces) the state of that name.
    void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    AnimationState* GetState(const std::string& name);

    // Plays the default clip, added under its own name if needed. False when there is none.
    bool Play();
    // Stops the others the mode names and starts the state from 0, unless it is already playing (then it
    // goes on). False, with a warning, when there is no state of that name.
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Entry {
        AnimationState state;
        bool playing = false;
        bool fresh = false;           // not sampled since Play: its start time counts as crossed
        int64_t playFrame = 0;        // playback stands still in the frame it started
        uint64_t generation = 0;      // changes at every Play and Stop, so a notification can tell
        bool warnedUnbound = false;
    };

    Entry* Find(const std::string& name) const;
    void StopEntry(Entry& entry);
    void Advance(Entry& entry, double step);
    void Fire(const std::string& functionName, const std::string& clipName);

    std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: notifications may add clips
};

}  // namespace engine
