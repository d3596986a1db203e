#include "platform/backends/sdl/SoundOpener.h"

#include <utility>

namespace engine {

// A thread of SDL's: SDL frees what it keeps for each of its threads (the error text) when one ends.
SoundOpener::SoundOpener() : thread_(SDL_CreateThread(&SoundOpener::Run, "sound-open", this)) {
    if (!thread_) Run(this);  // no thread to be had: opened here, late rather than never
}

SoundOpener::~SoundOpener() { Join(); }

int SoundOpener::Run(void* opener) {
    auto* self = static_cast<SoundOpener*>(opener);
    self->opened_ = SdlAudioBackend::Open();
    self->done_.store(true, std::memory_order_release);
    return 0;
}

std::unique_ptr<SdlAudioBackend> SoundOpener::Take() {
    Join();
    return std::move(opened_);
}

void SoundOpener::Join() {
    if (thread_) SDL_WaitThread(std::exchange(thread_, nullptr), nullptr);
}

}  // namespace engine
