#pragma once
// Who repeats the player's frames. A desktop loops in place, resting between frames to keep the
// display's pace; a browser must get control back after every frame, so there the page's animation
// frames call `frame` and `rest` is never used (the browser paces them).
#include <functional>

namespace engine {

// Calls `frame` until it answers false, with `rest` after each frame, and answers false. In a browser
// it hands `frame` to the page and answers true at once: what `frame` uses must then outlive the call.
bool RunPlayerLoop(std::function<bool()> frame, std::function<void()> rest);

}  // namespace engine
