#pragma once
// An analytics router on an object of its own, started and up, for tests of code that reports through
// it. Header-only: the shared test support library does not link the SDK layer.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/analytics/AnalyticsController.h"

namespace testsupport {

// Steps the engine's frames until the router is up (a correctness bound of a minute of play).
inline SDK::Analytics::AnalyticsController* StartedAnalytics(engine::Engine& engine) {
    auto* router = engine.scene().CreateObject("AnalyticsController")->AddComponent<SDK::Analytics::AnalyticsController>();
    router->Initialize();
    for (int i = 0; i < 3600 && !router->IsInitialized(); ++i) engine.Frame(1.0f / 60.0f);
    return router;
}

}  // namespace testsupport
