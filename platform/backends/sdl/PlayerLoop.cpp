/*
 * Loops in place, with no rest after the frame that answers false.
 */
#include "platform/backends/sdl/PlayerLoop.h"

namespace engine {

bool RunPlayerLoop(std::function<bool()> frame, std::function<void()> rest) {
    while (frame()) rest();
    return false;
}

}  // namespace engine
