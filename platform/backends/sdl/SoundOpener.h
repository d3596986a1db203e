#pragma once
// Opens the sound device on a thread of its own, so that no frame waits for it: it can take a tenth of
// a second, and longer where there is no device, as SDL's sound system winds down again.
#include <atomic>
#include <memory>

#include "platform/backends/sdl/SdlAudioBackend.h"
#include "platform/backends/sdl/SdlHandles.h"

namespace engine {

class SoundOpener {
public:
    SoundOpener();
    // Waits for the opening to end; a device opened and not taken closes again.
    ~SoundOpener();
    SoundOpener(const SoundOpener&) = delete;
    SoundOpener& operator=(const SoundOpener&) = delete;

    // True once the opening has ended, with a device or without.
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // The device, or null when none could be opened; only once Done.
    std::unique_ptr<SdlAudioBackend> Take();

private:
    static int Run(void* opener);
    void Join();

    std::unique_ptr<SdlAudioBackend> opened_;
    std::atomic<bool> done_{false};
    SDL_Thread* thread_ = nullptr;
};

}  // namespace engine
