#pragma once
// The game in a desktop (or phone) window. Frames the player drives take real time, with mouse and
// touch, pause and focus from the window's state; scripted frames (a scenario, the autoplay) take the
// fixed step with the scripted pointer, drawn at the display's pace. Sound goes through SDL's audio device.
// Frames whose picture would not change are not drawn, so a still screen costs next to nothing while
// the game logic keeps ticking. The header needs no SDL: the game's executable sees only the run interface.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backends/Backend.h"

namespace engine {

struct WindowOptions {
    std::string title = "Penstroke";
    int width = 540;  // a portrait phone's shape
    int height = 960;
    float step = 1.0f / 60.0f;  // of scripted frames
};

class SdlBackend : public Backend {
public:
    SdlBackend(Engine& engine, WindowOptions options);
    ~SdlBackend() override;

    // Starts SDL's video and opens the window; false, with an error line, when there is no display.
    bool Open() override;
    // Frames for the player until the window is closed (or the process is asked to quit).
    void Play() override;
    // What the window shows now.
    bool SaveScreenshot(const std::filesystem::path& file) override;

protected:
    void RunFrame(float unscaledDelta) override;

private:
    class Window;
    WindowOptions options_;
    bool started_ = false;  // SDL's video is running
    std::unique_ptr<Window> window_;
};

// Pictures without a display: the scene drawn by SDL's software renderer into a surface of the window's
// size (the game in its drawing area), written as a PNG. False, with an error line, when it can't be written.
bool SaveHeadlessScreenshot(const Scene& scene, const std::filesystem::path& file);

}  // namespace engine
