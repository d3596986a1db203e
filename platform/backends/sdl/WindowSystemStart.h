#pragma once
// What the window system's start reads from the environment, narrowed for the time of SDL_Init.
// The game takes no typed text, so the table of compose sequences (thousands of lines parsed when the
// input method opens, a third of the start's work) is not read, no input method server is looked for,
// and the input method opens in the C locale, whose tables are far shorter to parse than a UTF-8
// locale's (a third of what is left of SDL_Init); and where no session bus is announced,
// the bus library would spawn one (dbus-launch) and wait for it, which the game has no use for. A variable
// the player has set is left as it is, and the environment is put back afterwards, so what the game opens
// later (a browser for a link) sees the player's own.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class WindowSystemStart {
public:
    WindowSystemStart();
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

private:
    std::vector<std::string> added_;  // variables that were unset and are unset again afterwards
};

}  // namespace engine
