#pragma once
// A running engine on a fresh data folder with the given settings, stepped with a fixed frame time, for
// tests of services and SDK controllers. Header-only.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/eventlog/EventLog.h"
#include "support/TempFolder.h"

namespace testsupport {

class EngineWorld {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // The log capture starts afresh, so it holds the lines the services wrote while starting.
    explicit EngineWorld(nlohmann::json settings = nlohmann::json::object())
        : engine_(engine::EngineOptions{folder_.path(), ClearingTheLog(std::move(settings))}) {}

    engine::Engine& engine() { return engine_; }

    void Frame() { engine_.Frame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps frames until the condition holds. Correctness bound only: false when it still does not hold
    // after ten seconds. While web requests are under way each frame leaves them a moment.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (engine_.web().PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return true;
    }

    // This run's events of that service and kind, in delivery order.
    std::vector<engine::DeliveredEvent> Delivered(const std::string& service, const std::string& kind) const {
        std::vector<engine::DeliveredEvent> found;
        for (auto& event : engine_.eventLog().Events()) {
            if (event.service == service && event.kind == kind) found.push_back(event);
        }
        return found;
    }

private:
    static nlohmann::json ClearingTheLog(nlohmann::json settings) {
        engine::Log::ClearCapture();
        return settings;
    }

    TempFolder folder_;
    mutable engine::Engine engine_;
};

}  // namespace testsupport
