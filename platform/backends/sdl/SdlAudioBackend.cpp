/*
 * Plays clips by adding 16-bit samples into the buffers SDL asks for on its audio thread. Open
 * starts the device and fixes the format; Play fetches a clip's converted samples, decoding them
 * on first use, and hands them to a channel's voice, from which Mix reads until they run out. The
 * voices and the tap are shared by both threads, so the control methods change them under the
 * device's lock. The cache of decoded clips is not locked and stays off the audio thread.
 */
#include "platform/backends/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/engine/AudioClip.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms: short enough for taps, long enough not to starve

// Holds the device's lock for a scope, so the audio thread never mixes a half-changed voice.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// Decoded sound before conversion: raw samples in the source's format, rate and channels.
struct SourceSound {
    std::vector<Uint8> bytes;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;
    int rate = 0;
};

bool ReadWav(const std::filesystem::path& path, SourceSound& sound, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    // Copied out first, because the buffer is SDL's and goes back through SDL_FreeWAV.
    sound.bytes.assign(data, data + length);
    SDL_FreeWAV(data);
    sound.format = spec.format;
    sound.channels = spec.channels;
    sound.rate = spec.freq;
    return true;
}

bool ReadVorbis(const std::filesystem::path& path, SourceSound& sound, std::string& error) {
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_filename(path.string().c_str(), &sound.channels, &sound.rate, &samples);
    // The pointer starts as null, so freeing it is harmless when the decoder failed before
    // allocating.
    if (frames < 0 || !samples || sound.channels <= 0 || sound.rate <= 0) {
        std::free(samples);
        error = "not an Ogg Vorbis file, or a damaged one";
        return false;
    }
    const auto* bytes = reinterpret_cast<const Uint8*>(samples);
    // The decoder counts samples per channel: 1000 stereo frames are 1000 * 2 * 2 = 4000 bytes.
    sound.bytes.assign(bytes, bytes + static_cast<std::size_t>(frames) * static_cast<std::size_t>(sound.channels) * sizeof(short));
    std::free(samples);
    sound.format = AUDIO_S16SYS;
    return true;
}

// Resampled and remixed into the device's rate and channels with SDL's converter.
bool ToDeviceFormat(const SourceSound& in, const SDL_AudioSpec& device, std::vector<int16_t>& out, std::string& error) {
    SDL_AudioStream* stream = SDL_NewAudioStream(in.format, static_cast<Uint8>(in.channels), in.rate, device.format,
                                                 device.channels, device.freq);
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    // Without the flush the stream would hold back the clip's last samples, waiting for more input
    // to resample them with.
    const bool put = SDL_AudioStreamPut(stream, in.bytes.data(), static_cast<int>(in.bytes.size())) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    if (put) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
        // A failed read returns -1; unclamped, the cast would turn it into an enormous size.
        out.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(int16_t));
    } else {
        error = SDL_GetError();
    }
    SDL_FreeAudioStream(stream);
    return put;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Sound is not available ({0}); the game plays silently", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. The object exists before the device
    // because the callback gets its address.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioBackend::MixInto;
    wanted.userdata = backend.get();
    // The device's own rate and channels are taken as they come; the samples stay 16-bit.
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &backend->spec_,
                                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    // The subsystem is released here because the destructor returns early for a backend without a
    // device.
    if (backend->device_ == 0) {
        Log::Warning("Sound is not available ({0}); the game plays silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; the callback starts only now, with device_ and spec_ filled in.
    SDL_PauseAudioDevice(backend->device_, 0);
    Log::Info("Sound through the {0} device at {1} Hz", SDL_GetCurrentAudioDriver(), backend->spec_.freq);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ == 0) return;               // never opened
    SDL_CloseAudioDevice(device_);          // the audio thread has stopped when this returns
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL does not clear the buffer, and Mix only adds to it, so it must be silenced first.
void SdlAudioBackend::MixInto(void* backend, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));  // silence for signed 16-bit samples
    static_cast<SdlAudioBackend*>(backend)->Mix(stream, length);
}

// SDL holds the device's lock around the callback, so none is taken here. The length is in bytes:
// 4096 bytes are 2048 samples, or 1024 stereo frames.
void SdlAudioBackend::Mix(Uint8* stream, int length) {
    const auto wanted = static_cast<std::size_t>(length) / sizeof(int16_t);
    for (auto& [channel, voice] : voices_) {
        std::size_t done = 0;
        // One buffer may span a clip's end. With 2048 samples wanted and a 5000-sample clip at
        // 4500, the first round takes 500; a loop then takes 1548 from the start, while a single
        // play ends and leaves the rest silent.
        while (voice.samples && done < wanted) {
            const Samples& samples = *voice.samples;
            const std::size_t part = std::min(wanted - done, samples.size() - voice.position);
            // A muted voice skips the mixing but still advances, so unmuting joins the sound where
            // it would have been by then.
            if (!voice.muted && voice.volume > 0 && part > 0) {
                SDL_MixAudioFormat(stream + done * sizeof(int16_t),
                                   reinterpret_cast<const Uint8*>(samples.data() + voice.position), spec_.format,
                                   static_cast<Uint32>(part * sizeof(int16_t)), voice.volume);
            }
            done += part;
            voice.position += part;
            if (voice.position < samples.size()) continue;
            voice.position = 0;
            // An empty clip ends even when looped, since it would never fill the buffer and this
            // loop would not finish. The cache holds its own reference, so the samples are not
            // freed on the audio thread.
            if (!voice.loop || samples.empty()) voice.samples = nullptr;
        }
    }
    if (tap_) tap_(tapUser_, stream, length);
}

// Failures are cached as null too, so a broken file is read and reported once, not on every play.
std::shared_ptr<const SdlAudioBackend::Samples> SdlAudioBackend::Decoded(const AudioClip& clip) {
    const auto found = decoded_.find(clip.file);
    if (found != decoded_.end()) return found->second;
    SourceSound source;
    auto converted = std::make_shared<Samples>();
    std::string error;
    const bool vorbis = clip.file.extension() == ".ogg";
    const bool read = vorbis ? ReadVorbis(clip.file, source, error) : ReadWav(clip.file, source, error);
    if (!read || !ToDeviceFormat(source, spec_, *converted, error)) {
        Log::Error("Cannot decode the audio clip {0}: {1}", clip.resourcePath, error);
        converted = nullptr;
    }
    return decoded_.emplace(clip.file, std::move(converted)).first->second;
}

void SdlAudioBackend::TakeOver(const HeadlessAudioBackend& before) {
    std::map<int, const HeadlessAudioBackend::PlayRecord*> lastPlays;
    // A later record replaces an earlier one of the same channel, leaving the last play of each.
    for (const auto& record : before.history()) lastPlays[record.channel] = &record;
    for (const auto& [channel, record] : lastPlays) {
        // Set before the check below, so a channel with nothing playing still brings its mute
        // state along for its next play.
        SetMute(channel, before.IsMuted(channel));
        if (before.PlayingClip(channel) != record->clip) continue;
        if (const auto clip = AudioClips::Load(record->clip)) Play(*clip, channel, record->loop, record->volume);
    }
}

void SdlAudioBackend::Play(const AudioClip& clip, int channel, bool loop, float volume) {
    // Decoded before the lock is taken: reading a file under it would hold up the audio thread. An
    // undecodable clip gives null, which silences the channel.
    std::shared_ptr<const Samples> samples = Decoded(clip);
    const DeviceLock lock(device_);
    Voice& voice = voices_[channel];  // a new play replaces what the channel played
    voice.samples = std::move(samples);
    voice.position = 0;
    voice.loop = loop;
    // Scales 0..1 to SDL's 0..128: 0.5 becomes 64, and 1.7 is clamped to 128.
    voice.volume = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kMaxVolume));
}

void SdlAudioBackend::Stop(int channel) {
    const DeviceLock lock(device_);
    // The voice itself stays in the map and keeps its mute state for the next play.
    if (const auto found = voices_.find(channel); found != voices_.end()) found->second.samples = nullptr;
}

void SdlAudioBackend::SetMute(int channel, bool muted) {
    const DeviceLock lock(device_);
    // Creates the voice if the channel has not played yet, so a mute set early holds for its first
    // play.
    voices_[channel].muted = muted;
}

bool SdlAudioBackend::IsPlaying(int channel) const {
    const DeviceLock lock(device_);
    const auto found = voices_.find(channel);
    // Mix clears the samples when a single play runs out, so this turns false without a Stop. A
    // muted voice still counts as playing.
    return found != voices_.end() && found->second.samples != nullptr;
}

void SdlAudioBackend::SetOutputTap(OutputTap tap, void* user) {
    // Both fields change under one lock, so the audio thread never calls a new tap with the old
    // user pointer.
    const DeviceLock lock(device_);
    tap_ = tap;
    tapUser_ = user;
}

}  // namespace engine
