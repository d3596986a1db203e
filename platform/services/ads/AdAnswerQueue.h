#pragma once
// What the local ad network has yet to answer, each at its time of real time: run in the order they fall
// due, those due at the same time in the order they were added.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class AdAnswerQueue {
public:
    void Add(double due, std::function<void()> run);
    // Runs every answer due by `now`; answers added meanwhile wait for the next call.
    void RunDue(double now);
    bool empty() const { return pending_.empty(); }

private:
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> run;
    };

    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
