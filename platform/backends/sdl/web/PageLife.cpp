#include "platform/backends/sdl/web/PageLife.h"

#include <SDL.h>
#include <emscripten.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// Sound is the page's Web Audio context, which runs on while the page draws nothing.
void StopPageSound() {
    EM_ASM({
        var context = Module.SDL2 && Module.SDL2.audioContext;
        Module.penstrokeSoundWasOn = !!context && context.state === 'running';
        if (Module.penstrokeSoundWasOn) context.suspend();
    });
}

// Only what played before: a context the player never unlocked stays waiting for the first touch.
void RestartPageSound() {
    EM_ASM({
        var context = Module.SDL2 && Module.SDL2.audioContext;
        if (context && Module.penstrokeSoundWasOn) context.resume();
    });
}

// Runs as SDL queues a window event. The page's visibility is acted on at once and taken out of the
// queue, so the frame after the page comes back does not pause the game a second time. As on a phone,
// where an app has focus exactly while it is on screen, visibility is the focus: the page's own focus
// changes (queued while it was hidden, replayed after) are dropped.
int TakeVisibilityChange(void* user, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    auto& engine = *static_cast<Engine*>(user);
    switch (event->window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
            engine.SetFocused(false);
            engine.SetPaused(true);
            StopPageSound();
            Log::Info("Page hidden: the game is paused and its sound stopped");
            return 0;
        case SDL_WINDOWEVENT_SHOWN:
            engine.SetPaused(false);
            engine.SetFocused(true);
            RestartPageSound();
            Log::Info("Page shown: the game resumes");
            return 0;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

void FollowPageVisibility(Engine& engine) { SDL_SetEventFilter(&TakeVisibilityChange, &engine); }

void WaitForPageResources(Engine& engine) {
    engine.scenes().HoldSwitchWhile([] { return EM_ASM_INT({ return Module.penstrokeResourcesArriving() ? 1 : 0; }) != 0; });
}

}  // namespace engine
