#pragma once
// An engine on a data folder of its own, started afresh as a player reopens the game: for the tests of
// what a service or controller keeps across starts. Declare it after the services its engines use, so
// that the running engine ends before them. Header-only.
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "support/TempFolder.h"

namespace testsupport {

class RestartableEngine {
public:
    // Ends the running engine, if any, and starts a fresh one with the settings on the data folder (this
    // one's own unless another is given).
    engine::Engine& Start(nlohmann::json settings = nlohmann::json::object(), std::filesystem::path data = {}) {
        engine_.reset();
        if (data.empty()) data = folder_.path();
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{std::move(data), std::move(settings)});
        return *engine_;
    }
    engine::Engine* operator->() const { return engine_.get(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1 / 60.f);
    }

private:
    TempFolder folder_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
