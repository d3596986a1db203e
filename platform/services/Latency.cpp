/*
 * Holds an answer back by real time: PostAfterLatency works out the due moment and queues a check,
 * which queues itself again until that moment and then runs the answer.
 */
#include "platform/services/Latency.h"

#include <memory>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

struct Pending {
    OwnerToken owner;
    double due;  // real time
    // Shared, so copying the record at each repost does not copy the function.
    std::shared_ptr<std::function<void()>> answer;
};

// Goes round the main-thread queue once a frame until the latency has passed.
void Tick(Pending pending) {
    if (Time::RealtimeSinceStartupAsDouble() < pending.due) {
        Engine::Get().mainThread().Post(pending.owner, [pending] { Tick(pending); });
        return;
    }
    (*pending.answer)();
}

}  // namespace

void PostAfterLatency(const char* service, OwnerToken owner, double seconds, std::function<void()> answer) {
    if (!Engine::Running()) {
        Log::Warning("{0}: no frame loop is running; answering at once", service);
        answer();
        return;
    }
    Pending pending{owner, Time::RealtimeSinceStartupAsDouble() + seconds,
                    std::make_shared<std::function<void()>>(std::move(answer))};
    // Posted even for 0 seconds, which keeps the answer out of the caller's own call.
    Engine::Get().mainThread().Post(owner, [pending] { Tick(pending); });
}

}  // namespace engine
