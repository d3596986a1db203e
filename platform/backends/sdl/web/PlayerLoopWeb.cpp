#include <emscripten.h>

#include <utility>

#include "platform/backends/sdl/PlayerLoop.h"
#include "platform/backends/sdl/web/PageLife.h"
#include "platform/engine/Engine.h"
#include "platform/web/BrowserStorage.h"

namespace engine {
namespace {

std::function<bool()>& PlayerFrame() {
    static std::function<bool()> frame;
    return frame;
}

void RunOneFrame() {
    if (!PlayerFrame()()) emscripten_cancel_main_loop();
}

}  // namespace

bool RunPlayerLoop(std::function<bool()> frame, std::function<void()>) {
    Engine& engine = Engine::Get();
    KeepInBrowserStorage(engine.prefs());
    FollowPageVisibility(engine);
    WaitForPageResources(engine);
    PlayerFrame() = std::move(frame);
    // At the page's animation-frame rate. No simulated infinite loop: its unwinding would run the
    // destructors of everything the frames use.
    emscripten_set_main_loop(&RunOneFrame, 0, false);
    return true;
}

}  // namespace engine
