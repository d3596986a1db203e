/*
 * Runs frames with no window: each one goes straight to the engine, and a stop signal becomes an
 * orderly end of the run. The handler only stores the signal's number; the base class's Step polls
 * it through StopRequested before a frame and closes the run there, so a frame under way is
 * finished first.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include <csignal>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t g_stopSignal = 0;  // the signal that asked the run to end, 0 for none

void RememberStopSignal(int signal) { g_stopSignal = signal; }

void SetStopHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the next one takes the default way: an exit that hangs can still be ended
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

HeadlessBackend::HeadlessBackend(Engine& engine, float step, PictureWriter pictures)
    : Backend(engine, step), pictures_(std::move(pictures)) {}

HeadlessBackend::~HeadlessBackend() {
    // Only after Open, so a backend that was never opened leaves the process's signal handling as
    // it found it.
    if (handlingSignals_) SetStopHandler(SIG_DFL);
}

bool HeadlessBackend::Open() {
    // Cleared before the handler goes in: a number left from an earlier run would end this one
    // before its first frame, and clearing later could lose a new signal.
    g_stopSignal = 0;
    SetStopHandler(&RememberStopSignal);
    handlingSignals_ = true;
    return true;
}

bool HeadlessBackend::StopRequested() {
    // Read once, so the test and the logged name agree even if another signal arrives in between.
    const int signal = g_stopSignal;
    if (signal == 0) return false;
    Log::Info("Headless run: {0} received; the run ends as a closed window does", signal == SIGINT ? "SIGINT" : "SIGTERM");
    return true;
}

bool HeadlessBackend::SaveScreenshot(const std::filesystem::path& file) {
    if (!pictures_) {
        Log::Error("Cannot write the screenshot {0}: pictures are not available in this build", file.string());
        return false;
    }
    return pictures_(engine().scene(), file);
}

void HeadlessBackend::RunFrame(float unscaledDelta) { engine().Frame(unscaledDelta); }

}  // namespace engine
