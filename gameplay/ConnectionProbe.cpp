/*
 * Restart replaces the running coroutine; Probe sends one request at a time and hands each result
 * to Answer, the only place that stores it. The first success ends the loop, and that answer
 * stands until the next Restart.
 */
#include "gameplay/ConnectionProbe.h"

#include <memory>

#include "gameplay/GameView.h"
#include "platform/engine/Engine.h"
#include "platform/services/web/WebRequest.h"

namespace {

constexpr int kProbeTimeoutSeconds = 5;
constexpr float kProbePauseSeconds = 1.0f;

}  // namespace

void ConnectionProbe::Restart(bool required, std::optional<bool> forced) {
    // Without this, an older loop could keep answering beside the new one.
    host_.StopCoroutine(check_);
    if (!required) {
        Answer(true);
        return;
    }
    check_ = host_.StartCoroutine(Probe(engine::Setting<std::string>("/connection/probeUrl", ""), forced));
}

// A connection error, a time-out or an HTTP error status counts as no connection.
engine::Routine ConnectionProbe::Probe(std::string probeUrl, std::optional<bool> forced) {
    bool connected = false;
    do {
        std::shared_ptr<engine::WebRequest> probe = engine::Engine::Get().web().Get(probeUrl, kProbeTimeoutSeconds);
        co_await engine::WaitFor(probe);
        // The request is sent and awaited even when forced; a forced false keeps the loop running.
        connected = forced.value_or(probe->Result() == engine::WebResult::Success);
        Answer(connected);
        probe.reset();
        co_await engine::WaitForSeconds(kProbePauseSeconds);
    } while (!connected);
}

void ConnectionProbe::Answer(bool connected) {
    if (connected != connected_) view_->ShowNoConnection(!connected);
    connected_ = connected;
}
