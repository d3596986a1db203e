#pragma once
// The headless backend: no window, a fixed time step, a scripted pointer and a wall clock that moves
// only with the frames (and when told to), so a run with the same input gives the same state. Pictures
// are drawn by the writer it is given (the SDL backend's offscreen renderer); without one there are none.
#include "platform/backends/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(Engine& engine, float step, PictureWriter pictures = {});
    ~HeadlessBackend() override;

    // From here on SIGINT and SIGTERM end the run as closing a window does: no further frames, then the
    // picture and the dump. A second signal ends the process at once.
    bool Open() override;
    // One frame: nobody plays a headless run.
    void Play() override { Step(); }
    bool SaveScreenshot(const std::filesystem::path& file) override;

protected:
    void RunFrame(float unscaledDelta) override;
    bool StopRequested() override;

private:
    PictureWriter pictures_;
    bool handlingSignals_ = false;
};

}  // namespace engine
