#pragma once
// Counts the frames a window runs and presents and, when asked to, logs them each second with the share
// of the output they redrew, so the drawing can be watched from outside ("Frames presented: ...").
#include <SDL.h>

namespace engine {

class FrameCounter {
public:
    explicit FrameCounter(bool logEachSecond) : logging_(logEachSecond) {}

    // A frame was presented that redrew `pixels` of an output of `outputPixels`.
    void Presented(long long pixels, long long outputPixels);
    // Called every frame, presented or not: counts it and logs once a second has gone by.
    void Tick();

private:
    bool logging_;
    Uint64 since_ = 0;
    int presented_ = 0;
    int ran_ = 0;
    double redrawn_ = 0.0;  // in whole outputs
};

}  // namespace engine
