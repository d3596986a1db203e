/*
 * Adds up each presented frame's redrawn share, and Tick reports and restarts the totals after at
 * least a second.
 */
#include "platform/backends/sdl/FrameCounter.h"

#include "platform/engine/Log.h"

namespace engine {

void FrameCounter::Presented(long long pixels, long long outputPixels) {
    ++presented_;
    if (outputPixels > 0) redrawn_ += static_cast<double>(pixels) / static_cast<double>(outputPixels);
}

void FrameCounter::Tick() {
    if (!logging_) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    // The first tick only starts the interval.
    if (since_ == 0) since_ = now;
    const double seconds = static_cast<double>(now - since_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (seconds >= 1.0) {
        // Four presented frames with shares summing to 2.0 log 50.0%.
        Log::Info("Frames presented: {0} of {1} in {2:.3f} s, redrawing {3:.1f}% of the output a frame", presented_, ran_,
                  seconds, presented_ > 0 ? redrawn_ * 100.0 / presented_ : 0.0);
        since_ = now;
        presented_ = ran_ = 0;
        redrawn_ = 0.0;
    }
    // Counted after the report, so this frame belongs to the next interval.
    ++ran_;
}

}  // namespace engine
