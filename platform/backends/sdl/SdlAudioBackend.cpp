#include "platform/backends/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/AudioClip.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for taps, long enough not to starve
constexpr int kFirstMixerChannels = 8;
constexpr int kNoOwner = std::numeric_limits<int>::min();  // engine channels may be any other int

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Sound is not available ({0}); the game plays silently", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        Log::Warning("Sound is not available ({0}); the game plays silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstMixerChannels)), kNoOwner);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    decoded_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::TakeOver(const HeadlessAudioBackend& before) {
    std::map<int, const HeadlessAudioBackend::PlayRecord*> lastPlays;
    for (const auto& record : before.history()) lastPlays[record.channel] = &record;
    for (const auto& [channel, record] : lastPlays) {
        SetMute(channel, before.IsMuted(channel));
        if (before.PlayingClip(channel) != record->clip) continue;
        if (const auto clip = AudioClips::Load(record->clip)) Play(*clip, channel, record->loop, record->volume);
    }
}

Mix_Chunk* SdlAudioBackend::Decoded(const AudioClip& clip) {
    auto found = decoded_.find(clip.file);
    if (found == decoded_.end()) {
        ChunkPtr chunk(Mix_LoadWAV(clip.file.string().c_str()));
        if (!chunk) Log::Error("Cannot decode the audio clip {0}: {1}", clip.resourcePath, Mix_GetError());
        found = decoded_.emplace(clip.file, std::move(chunk)).first;
    }
    return found->second.get();
}

int SdlAudioBackend::FreeMixerChannel() {
    for (std::size_t i = 0; i < owners_.size(); ++i) {
        if (owners_[i] == kNoOwner || !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    const int first = static_cast<int>(owners_.size());
    owners_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)), kNoOwner);
    return first;
}

bool SdlAudioBackend::Owns(int channel, const Channel& state) const {
    return state.mixer >= 0 && owners_[static_cast<std::size_t>(state.mixer)] == channel;
}

void SdlAudioBackend::ApplyVolume(const Channel& state) const { Mix_Volume(state.mixer, state.muted ? 0 : state.volume); }

void SdlAudioBackend::Play(const AudioClip& clip, int channel, bool loop, float volume) {
    Stop(channel);  // a new play replaces what the channel played
    Mix_Chunk* chunk = Decoded(clip);
    if (!chunk) return;
    Channel& state = channels_[channel];
    state.mixer = FreeMixerChannel();
    state.volume = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    owners_[static_cast<std::size_t>(state.mixer)] = channel;
    ApplyVolume(state);
    if (Mix_PlayChannel(state.mixer, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Cannot play the audio clip {0}: {1}", clip.resourcePath, Mix_GetError());
        owners_[static_cast<std::size_t>(state.mixer)] = kNoOwner;
    }
}

void SdlAudioBackend::Stop(int channel) {
    const auto found = channels_.find(channel);
    if (found == channels_.end() || !Owns(channel, found->second)) return;
    Mix_HaltChannel(found->second.mixer);
    owners_[static_cast<std::size_t>(found->second.mixer)] = kNoOwner;
}

void SdlAudioBackend::SetMute(int channel, bool muted) {
    Channel& state = channels_[channel];
    state.muted = muted;
    if (Owns(channel, state)) ApplyVolume(state);
}

bool SdlAudioBackend::IsPlaying(int channel) const {
    const auto found = channels_.find(channel);
    return found != channels_.end() && Owns(channel, found->second) && Mix_Playing(found->second.mixer) != 0;
}

}  // namespace engine
