// The connection check after every level start: while the configuration requires the internet, a probe
// request, repeated every second until it answers, drives the no-connection popup.
#include "gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/web/WebRequest.h"

namespace {

constexpr int kProbeTimeoutSeconds = 5;
constexpr float kProbePauseSeconds = 1.0f;

}  // namespace

void GameManager::CheckConnectionOnce() {
    StopCoroutine(connectionCheck_);
    connectionCheck_ = StartCoroutine(CheckConnection(engine::Setting<std::string>("/connection/probeUrl", "")));
}

// A connection error, a time-out or an HTTP error status counts as no connection.
engine::Routine GameManager::CheckConnection(std::string probeUrl) {
    if (!config.InternetRequired) {
        SetInternetConnection(true);
        co_return;
    }
    do {
        std::shared_ptr<engine::WebRequest> probe = engine::Engine::Get().web().Get(probeUrl, kProbeTimeoutSeconds);
        co_await engine::WaitFor(probe);
        SetInternetConnection(testInternetConnection ? testInternetConnected
                                                     : probe->Result() == engine::WebResult::Success);
        probe.reset();
        co_await engine::WaitForSeconds(kProbePauseSeconds);
    } while (!internetConnection);
}
