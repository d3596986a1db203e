#include "platform/services/ads/AdAnswerQueue.h"

#include <algorithm>

namespace engine {

void AdAnswerQueue::Add(double due, std::function<void()> run) { pending_.push_back({due, nextOrder_++, std::move(run)}); }

void AdAnswerQueue::RunDue(double now) {
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Pending& p : due) p.run();
}

}  // namespace engine
