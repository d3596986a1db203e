/*
 * Logs an address, shows a notice of it, then hands it to the system through SDL.
 */
#include "platform/backends/sdl/SdlSystemServices.h"

#include <SDL.h>

#include "platform/engine/Log.h"
#include "platform/services/system/OpenedAddressNotice.h"

namespace engine {

void SdlSystemServices::OpenURL(const std::string& url) {
    Log::Info("Open URL: {0}", url);
    OpenedAddressNotice::Show(url);
    // A failure is only logged: the caller learns nothing, and the notice has already been asked
    // for.
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open {0}: {1}", url, SDL_GetError());
}

}  // namespace engine
