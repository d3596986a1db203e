/*
 * Plays named clips on a game object: moves each playing state's time forward, poses the object
 * and notifies its components of the clip events passed on the way. Update hands each playing
 * entry to Advance, which collects the crossed events, samples the clip, fires the events and last
 * decides whether the clip has ended. State time is playback time since Play and keeps growing
 * over loops; ClipTime folds it into the clip. Receivers may call back into Play, Stop or AddClip,
 * so every start and stop changes the entry's generation, by which Advance notices.
 */
#include "platform/engine/Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

struct Crossing {
    double at;     // seconds of playback
    int64_t pass;  // a pass's end comes before the next pass's start at the same moment
    std::size_t index;
};

// The playback covered by one update: (from, to], or [from, to] for the first update after Play.
struct Window {
    double from;
    double to;
    bool includeFrom;
    bool Contains(double at) const { return (includeFrom ? at >= from : at > from) && at <= to; }
};

// A Loop clip fires an event at t, then every length seconds after.
void LoopCrossings(double t, std::size_t index, double length, const Window& w, std::vector<Crossing>& found) {
    // Starts at or just before the window, so a long playback does not walk through its earlier
    // passes. With length 2, t 0.5 and the window (4, 4.75], it starts at pass 1: 2.5 lies
    // outside, 4.5 is found, and 6.5 ends the loop. The floor of 0 keeps out passes before
    // playback began.
    const auto firstPass = std::max<int64_t>(0, static_cast<int64_t>(std::floor((w.from - t) / length)));
    for (int64_t pass = firstPass; t + static_cast<double>(pass) * length <= w.to; ++pass) {
        const double at = t + static_cast<double>(pass) * length;
        if (w.Contains(at)) found.push_back({at, pass, index});
    }
}

// A PingPong clip runs every other pass backwards; a turning point belongs to the pass that ends there.
void PingPongCrossings(double t, std::size_t index, double length, const Window& w, std::vector<Crossing>& found) {
    if (t > length) return;
    const auto lastPass = static_cast<int64_t>(std::floor(w.to / length));
    for (auto pass = static_cast<int64_t>(std::floor(w.from / length)); pass <= lastPass; ++pass) {
        const double start = static_cast<double>(pass) * length;
        const double at = pass % 2 == 0 ? start + t : start + (length - t);
        // A hit at a pass's start is dropped, since the pass before has already counted it. With
        // length 2, an event at 2 is found at 2 by pass 0, while pass 1 computes 2 + 0, its own
        // start, and skips it; the next hit is at 6. Pass 0 has no predecessor, so its start
        // counts.
        if ((pass == 0 || at != start) && w.Contains(at)) found.push_back({at, pass, index});
    }
}

// The names of the events the window crosses, in firing order (copied: a notification may add events).
std::vector<std::string> CrossedEvents(const AnimationClip& clip, const Window& w) {
    const double length = clip.length;
    std::vector<Crossing> found;
    for (std::size_t i = 0; i < clip.events().size(); ++i) {
        const double t = clip.events()[i].time;
        if (t < 0.0) continue;
        if (length > 0.0 && clip.wrapMode == WrapMode::Loop) {
            LoopCrossings(t, i, length, w, found);
        } else if (length > 0.0 && clip.wrapMode == WrapMode::PingPong) {
            PingPongCrossings(t, i, length, w, found);
        } else if (w.Contains(t)) {
            // Without repetition the event's time is its playback time, even beyond the clip's
            // length.
            found.push_back({t, 0, i});
        }
    }
    std::sort(found.begin(), found.end(), [](const Crossing& a, const Crossing& b) {
        if (a.at != b.at) return a.at < b.at;
        return a.pass != b.pass ? a.pass < b.pass : a.index < b.index;
    });
    std::vector<std::string> crossed;
    for (const Crossing& c : found) crossed.push_back(clip.events()[c.index].functionName);
    return crossed;
}

// The clip time shown at a playback time.
double ClipTime(WrapMode mode, double length, double playback) {
    // Also keeps a zero length out of fmod, which would give NaN.
    if (length <= 0.0) return 0.0;
    switch (mode) {
        case WrapMode::Loop:
            return std::fmod(playback, length);
        case WrapMode::PingPong: {
            // One round is there and back: with length 2, playback 3 is 1 second into the way back
            // and shows clip time 1.
            const double round = std::fmod(playback, 2.0 * length);
            return round <= length ? round : 2.0 * length - round;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::min(playback, length);
}

// A Once clip ends when its length and its last notification have both passed.
bool Ends(const AnimationClip& clip, double playback) {
    if (clip.wrapMode != WrapMode::Once) return false;
    // Takes the last event in the list as the latest, so this relies on events ordered by time. A
    // clip of 1 second with an event at 1.5 holds its final pose until 1.5.
    const double lastEvent = clip.events().empty() ? 0.0 : clip.events().back().time;
    return playback >= std::max<double>(clip.length, lastEvent);
}

}  // namespace

Animation::Entry* Animation::Find(const std::string& name) const {
    for (const auto& e : entries_) {
        if (e->state.name == name) return e.get();
    }
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, const std::string& name) {
    if (!newClip) {
        Log::Error("Animation on '{0}': AddClip '{1}' without a clip", this->name(), name);
        return;
    }
    if (Entry* existing = Find(name)) {
        // Stopping changes the generation, so an Advance under way on this entry fires no more of
        // the old clip's events. The entry itself stays, and with it the state's address, speed
        // and layer.
        StopEntry(*existing);
        existing->state.clip = std::move(newClip);
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->state.name = name;
    entry->state.clip = std::move(newClip);
    entries_.push_back(std::move(entry));
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
    const Entry* e = Find(name);
    return e ? e->state.clip : nullptr;
}

AnimationState* Animation::GetState(const std::string& name) {
    Entry* e = Find(name);
    return e ? &e->state : nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    const Entry* e = Find(clip->name);
    // Registers the clip only when its name is unknown or held by another clip: AddClip would stop
    // a state that is already playing.
    if (!e || e->state.clip != clip) AddClip(clip, clip->name);
    return Play(clip->name);
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    Entry* target = Find(name);
    if (!target) {
        Log::Warning("The animation state {0} could not be played because it couldn't be found!", name);
        return false;
    }
    for (const auto& e : entries_) {
        const bool stops = mode == PlayMode::StopAll || e->state.layer == target->state.layer;
        if (e.get() != target && e->playing && stops) StopEntry(*e);
    }
    // A state already playing carries on from where it is instead of restarting.
    if (target->playing) return true;
    target->playing = true;
    target->fresh = true;
    target->state.time = 0.0;
    target->playFrame = Time::FrameCount();
    target->warnedUnbound = false;
    // Stop followed by Play inside a notification leaves the entry playing, just as before; only
    // the generation tells the two runs apart.
    ++target->generation;
    return true;
}

void Animation::StopEntry(Entry& entry) {
    entry.playing = false;
    entry.state.time = 0.0;
    ++entry.generation;
}

void Animation::Stop() {
    for (const auto& e : entries_) {
        if (e->playing) StopEntry(*e);
    }
}

void Animation::Stop(const std::string& name) {
    if (Entry* e = Find(name); e && e->playing) StopEntry(*e);
}

bool Animation::isPlaying() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const Entry* e = Find(name);
    return e && e->playing;
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
    const double dt = Time::DeltaTime();
    const int64_t frame = Time::FrameCount();
    for (std::size_t i = 0; i < entries_.size(); ++i) {  // a notification may add states
        // Entries are held by pointer, so this reference survives the list growing during a
        // notification.
        Entry& e = *entries_[i];
        // In the frame of its Play a state takes a step of zero: it shows its first pose, and the
        // window [0, 0] still fires events at time 0.
        if (e.playing) Advance(e, e.playFrame == frame ? 0.0 : dt * e.state.speed);
    }
}

void Animation::Advance(Entry& entry, double step) {
    const std::shared_ptr<AnimationClip> playing = entry.state.clip;  // a notification may replace it
    const double from = entry.state.time;
    const double to = from + step;
    const bool includeFrom = std::exchange(entry.fresh, false);
    const std::vector<std::string> crossed = CrossedEvents(*playing, {from, to, includeFrom});
    // Stored before the events fire, so that a receiver's Stop or Play, which resets the time to
    // 0, is not overwritten.
    entry.state.time = to;
    const float shown = static_cast<float>(ClipTime(playing->wrapMode, playing->length, to));
    if (playing->SampleAnimation(gameObject(), shown) > 0 && !entry.warnedUnbound) {
        entry.warnedUnbound = true;
        Log::Warning("Animation on '{0}': clip '{1}' has tracks whose object or property is missing", name(),
                     playing->name);
    }

    const uint64_t generation = entry.generation;
    for (const std::string& functionName : crossed) {
        Fire(functionName, playing->name);
        // The remaining events belong to a run that is over. Returning here also skips the end
        // check, which would otherwise stop a run the receiver has just started.
        if (!entry.playing || entry.generation != generation) return;
    }
    if (Ends(*playing, to)) StopEntry(entry);
}

void Animation::Fire(const std::string& functionName, const std::string& clipName) {
    bool received = false;
    // The call stands left of the ||, so every component gets the message even after one has taken
    // it.
    for (Component* c : gameObject().GetComponents<Component>()) received = c->ReceiveMessage(functionName) || received;
    if (!received) {
        Log::Warning("AnimationEvent '{0}' on animation '{1}' has no receiver!", functionName, clipName);
    }
}

}  // namespace engine
