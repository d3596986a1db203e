#pragma once
// The game in a desktop (or phone) window: real frame time, mouse and touch, pause and focus from the
// window's state, sound through SDL_mixer. Frames whose picture would not change are not drawn, so a
// still screen costs next to nothing while the game logic keeps ticking.
#include <filesystem>
#include <string>

namespace engine {

class Engine;

struct WindowOptions {
    std::string title = "Penstroke";
    int width = 540;  // a portrait phone's shape
    int height = 960;
    std::filesystem::path screenshotFile;  // when set, the last frame is written here as a PNG at exit
};

// Runs frames of the engine's current scene until the window is closed (or the process is asked to
// quit). Returns the exit status: 0, or 1 when no window could be made.
int RunSdlWindow(Engine& engine, const WindowOptions& options);

}  // namespace engine
