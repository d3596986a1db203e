#pragma once
// The run interface both backends share. A run opens its backend, opens the first scene and then either
// drives the frames itself — a scenario or the autoplay, on a fixed step with a wall clock that moves
// with the frames, so the same input gives the same state in a window as headless — or hands them to
// the player (Play). At the end it can take a picture of the last frame. The frame clock starts at the
// "/clock/start" setting (seconds since 1970, UTC) when there is one, at the system's time otherwise.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace engine {

class Engine;
class Scene;

// Draws the scene into a PNG file; false, with an error line, when it cannot.
using PictureWriter = std::function<bool(const Scene& scene, const std::filesystem::path& file)>;

class Backend {
public:
    Backend(Engine& engine, float step);
    virtual ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Readies what the backend needs (a window); false, with an error line, when it cannot run.
    virtual bool Open() { return true; }
    // Frames for the player until the run ends: a window runs until it is closed, headless runs one frame.
    // In a browser it returns at once and the page goes on calling the frames (framesGoOn()).
    virtual void Play() = 0;
    // The last frame as a PNG file; false, with an error line, when it cannot be written.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
    // The player ended the run (closed the window): scripted frames are no longer run.
    bool closed() const { return closed_; }
    // Play returned while the player's frames go on, called by a browser: the engine and the backend
    // must stay for them.
    bool framesGoOn() const { return framesGoOn_; }

    // The pointer as the next scripted frames will see it (screen pixels, origin bottom-left).
    void SetPointer(bool held, Vector2 screenPosition);
    bool pointerHeld() const { return held_; }
    Vector2 pointerPosition() const { return position_; }

    // One scripted frame of the fixed step; the wall clock moves with it.
    void Step();
    void Steps(int frames);
    // Moves the local date-time forward without running frames.
    void AdvanceClock(double seconds) { clock_.Advance(std::chrono::duration<double>(seconds)); }

    float step() const { return step_; }
    int64_t frames() const { return frames_; }

protected:
    Engine& engine() { return engine_; }
    // Runs one frame of the engine (a window also draws it); the pointer was fed before the call.
    virtual void RunFrame(float unscaledDelta) = 0;
    // Asked before each scripted frame: true when the run must end now (the frames stop as when the
    // player closes the window).
    virtual bool StopRequested() { return false; }
    // Frames the player drove, counted with the scripted ones.
    void CountFrame() { ++frames_; }
    void Close() { closed_ = true; }
    void FramesGoOn() { framesGoOn_ = true; }
    // From here on the local date-time is the system's (the player's frames take real time).
    void FollowSystemClock();

private:
    Engine& engine_;
    float step_;
    ManualClock clock_;
    bool held_ = false;
    Vector2 position_;
    int64_t frames_ = 0;
    bool closed_ = false;
    bool framesGoOn_ = false;
};

}  // namespace engine
