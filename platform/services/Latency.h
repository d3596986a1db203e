#pragma once
// Answers of the local stand-ins: delivered on the main thread once a latency of real time has passed,
// never inside the call that caused them, and dropped when their owner is gone.
#include <functional>

#include "platform/engine/MainThreadQueue.h"

namespace engine {

// Runs `answer` on the main thread no sooner than the next drain and `seconds` of real time from now.
// Without a running frame loop there is no main-thread queue, so it runs at once (with a warning naming
// `service`).
void PostAfterLatency(const char* service, OwnerToken owner, double seconds, std::function<void()> answer);

}  // namespace engine
